// Feeds arbitrary bytes to the store reader. Whatever they are, it answers a table or a StoreFormatError.
//
//     cmake --preset dev -DVANTARI_FUZZ=ON && cmake --build --preset dev --target store_format_fuzz
//     build/dev/store_format_fuzz -max_total_time=600 CORPUS tests/data/fuzz
//
// The seeds in tests/data/fuzz are the stores of tests/data/stores.json, decrypted, and a graph that shares one
// string from many places.

#include "core/storage/CordelUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace TarnwickGames::CordelModule;
    try {
        const StoredValue root = CordelUtils::DeserializeValue({reinterpret_cast<const char*>(data), size});
        const std::string again = CordelUtils::SerializeValue(root);
        // What was read must write and read back the same. The bytes compare, not the values: a stored NaN is a
        // value that equals nothing, not even itself.
        if (CordelUtils::SerializeValue(CordelUtils::DeserializeValue(again)) != again) {
            __builtin_trap();
        }
    } catch (const StoreFormatError&) {
        return 0; // refused, as it must be when the bytes are no graph that stores hold
    }
    return 0;
}
