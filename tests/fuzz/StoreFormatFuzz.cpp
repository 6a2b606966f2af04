// Feeds arbitrary bytes to the store reader. Whatever they are, it answers a table or a StoreFormatError.
//
//     cmake --preset dev -DVANTARI_FUZZ=ON && cmake --build --preset dev --target store_format_fuzz
//     build/dev/store_format_fuzz -max_total_time=600 CORPUS tests/data/fuzz
//
// The seeds in tests/data/fuzz are the stores of tests/data/stores.json, decrypted.

#include "core/storage/CordelUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace TarnwickGames::CordelModule;
    try {
        const StoredValue root = CordelUtils::DeserializeValue({reinterpret_cast<const char*>(data), size});
        const std::string again = CordelUtils::SerializeValue(root);
        if (!(CordelUtils::DeserializeValue(again) == root)) {
            __builtin_trap(); // what was read must write and read back the same
        }
    } catch (const StoreFormatError&) {
    }
    return 0;
}
