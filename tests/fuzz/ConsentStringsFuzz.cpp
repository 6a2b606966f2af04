// Feeds arbitrary text to both consent-string parsers. Neither may crash, hang or read out of bounds; a string they
// cannot read is refused with TcStringError or with no result.
#include "consent/AdditionalConsent.h"
#include "consent/tcf/TcString.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto decoded = TarnwickGames::DataUsageConsent::Tcf::TcString::Decode(text);
        (void)decoded.ToJson();
    } catch (const TarnwickGames::DataUsageConsent::Tcf::TcStringError&) {
    }
    (void)TarnwickGames::DataUsageConsent::AdditionalConsent::Parse(text);
    return 0;
}
