/*
 * Looks up the host's opener on each call and passes the address on unchanged, or logs it instead.
 */
#include "engine/platform/AddressOpener.h"

#include "engine/platform/Log.h"
#include "engine/runtime/Runtime.h"

namespace Engine {

void OpenAddress(const std::string& address) {
    if (auto* opener = Runtime::Current().Find<IAddressOpener>()) {
        opener->Open(address);
    } else {
        Log::Warning("Nothing opens addresses here: " + address);
    }
}

} // namespace Engine
