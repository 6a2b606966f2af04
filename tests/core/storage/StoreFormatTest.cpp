/*
 * Checks the stored format from the cipher up to whole object graphs. Stored vectors are decrypted
 * and compared with their listed contents, values make the round trip through the writer and
 * reader, and hand-built streams show the reader valid orders and faults that the writer does not
 * produce. The two layers meet at the zero padding: decryption leaves zeros after the plaintext,
 * and deserialization has to accept them. Refusals are pinned to exception types, so a different
 * exception fails a test as surely as none.
 */
#include "core/storage/Rijndael.h"
#include "core/storage/StoreTesting.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <bit>

namespace Tests {
namespace {

// Reads two digits at a time, so "0aff" gives the bytes 0x0a and 0xff. A last digit without a
// partner is dropped.
std::string FromHex(std::string_view hex) {
    std::string bytes;
    for (std::size_t at = 0; at + 1 < hex.size(); at += 2) {
        bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(at, 2)), nullptr, 16)));
    }
    return bytes;
}

TEST(Encryptor, DecryptsTheVectorsAndEncryptsTheirPlaintextsToTheSameBytes) {
    for (const auto& vector : Vectors()["cipher"]) {
        const std::string stored = *CordelUtils::FromBase64(vector["stored"].get<std::string>());
        const std::string plain = FromHex(vector["plainHex"].get<std::string>());
        const std::string decrypted = Encryptor::Decrypt(stored, PassPhrase());
        // Decrypt blanks the padding but does not cut it off: a plaintext of 5 bytes comes back as
        // 32, the last 27 of them zero. The next two checks cover both parts.
        ASSERT_EQ(decrypted.size(), stored.size() - Encryptor::HeaderSize);
        EXPECT_EQ(decrypted.substr(0, plain.size()), plain);
        EXPECT_EQ(decrypted.find_first_not_of('\0', plain.size()), std::string::npos);

        // The same salt and vector give the same ciphertext, block by block.
        const Encryptor::Key key = Encryptor::DeriveKey(PassPhrase(), stored.substr(0, Encryptor::SaltSize));
        const Rijndael256 cipher(key);
        // Each padding byte holds the padding's length, so 5 bytes gain 27 bytes of value 27. A
        // plaintext that already fills its blocks gains a whole block more, so there is always
        // padding to read.
        std::string padded = plain;
        padded.append(Rijndael256::BlockSize - plain.size() % Rijndael256::BlockSize,
                      static_cast<char>(Rijndael256::BlockSize - plain.size() % Rijndael256::BlockSize));
        // The stored bytes are the salt, the vector, then the ciphertext. The vector plays the
        // part of the previous block for the first one.
        std::string previous = stored.substr(Encryptor::SaltSize, Rijndael256::BlockSize);
        for (std::size_t offset = 0; offset < padded.size(); offset += Rijndael256::BlockSize) {
            Rijndael256::Block block;
            for (std::size_t index = 0; index < block.size(); ++index) {
                // Chaining: a block is mixed with the ciphertext before it, so equal plaintext
                // blocks encrypt differently and one wrong block would spoil all that follow.
                block[index] = static_cast<std::uint8_t>(padded[offset + index] ^ previous[index]);
            }
            cipher.Encrypt(block.data(), block.data());
            // Carries on from our own output, which the check below has just to match with the
            // stored block.
            previous.assign(reinterpret_cast<const char*>(block.data()), block.size());
            EXPECT_EQ(previous, stored.substr(Encryptor::HeaderSize + offset, Rijndael256::BlockSize));
        }
    }
}

TEST(Encryptor, DrawsAFreshSaltAndVectorForEveryEncryption) {
    const std::string first = Encryptor::Encrypt("", PassPhrase());
    const std::string second = Encryptor::Encrypt("", PassPhrase());
    // An empty plaintext still takes one full block of padding, and that is why it decrypts to 32
    // zeros and not to an empty string.
    EXPECT_EQ(first.size(), Encryptor::HeaderSize + Rijndael256::BlockSize);
    EXPECT_NE(first, second);
    EXPECT_EQ(Encryptor::Decrypt(first, PassPhrase()), std::string(32, '\0'));
    EXPECT_EQ(Encryptor::Decrypt(second, PassPhrase()), std::string(32, '\0'));
}

TEST(Encryptor, RefusesBytesThatAreNoEncryptionWithItsKey) {
    const std::string good = Encryptor::Encrypt("some bytes", PassPhrase());
    // The 10 bytes encrypt to 96: a header of 64 and one block of 32. The cuts leave a short
    // header, a header with no ciphertext and a block that lacks one byte; the added "x" starts a
    // block that is not complete.
    for (const std::string& bad : {good.substr(0, 63), good.substr(0, 64), good.substr(0, 95), good + "x"}) {
        EXPECT_THROW(Encryptor::Decrypt(bad, PassPhrase()), DecryptionError) << bad.size();
    }
    EXPECT_THROW(Encryptor::Decrypt(good, PassPhrase() + "x"), DecryptionError);
    // An empty pass phrase is the caller's mistake and not damaged data, hence the different
    // exception type.
    EXPECT_THROW(Encryptor::Encrypt("bytes", ""), std::invalid_argument);
}

TEST(StoreFormat, EveryVectorStoreLoadsToItsListedEntries) {
    for (const auto& store : Vectors()["stores"]) {
        // The decrypted text goes in with its zero tail still on, as a real load would pass it.
        const std::string plain = Encryptor::Decrypt(StoredVector(store["name"].get<std::string>()), PassPhrase());
        EXPECT_EQ(CordelUtils::Deserialize<StoredTable>(plain), ListedTable(store["entries"])) << store["name"];
    }
    const StoredTable inventory =
        CordelUtils::Deserialize<StoredTable>(Encryptor::Decrypt(StoredVector("inventory"), PassPhrase()));
    // The table holds the inventory as a generic record; the codec turns it back into the typed
    // payload.
    EXPECT_EQ(StoredCodec<InventoryPayload>::From(inventory.at("inventory")).items.at(1), (InventoryEntry{"Gun3", 1}));
}

// A stored class made up for the round trip, with a member for each container shape: numbers,
// strings, mixed values, a map, lists within a list and a value that may be absent.
struct Volumes {
    static constexpr std::string_view StoredClass = "Game.Settings.Volumes";
    static constexpr std::string_view StoredLibrary = "Game";

    // The names given here are what the stream holds, and the fields are bound to them for both
    // writing and reading. A field left out would come back empty and fail the comparison of
    // nested values or go unnoticed.
    void Describe(StoredMembers& members) {
        members.Add("levels", levels);
        members.Add("names", names);
        members.Add("anything", anything);
        members.Add("muted", muted);
        members.Add("nested", nested);
        members.Add("optional", optional);
    }

    std::vector<float> levels;
    std::vector<std::string> names;
    std::vector<StoredValue> anything;
    std::map<std::string, bool> muted;
    std::vector<std::vector<InventoryEntry>> nested;
    std::optional<std::string> optional;
};

TEST(StoreFormat, EveryKindOfValueComesBackAsItWasWritten) {
    const Volumes volumes{.levels = {0.5F, -80},
                          .names = {"Music", "", "Efekt\xC3\xBC"},
                          .anything = {std::int32_t{1}, nullptr, "two", std::uint64_t{3}},
                          .muted = {{"Music", true}, {"Sfx", false}},
                          .nested = {{{"coin", 1}}, {}},
                          .optional = std::nullopt};
    // Picks values at the edges of their types, such as the largest unsigned 64-bit number, a date
    // of zero ticks and an empty key. The string of 300 bytes needs a length prefix of two bytes,
    // since one byte reaches only to 127, and the keys beyond ASCII show that lengths count bytes.
    const StoredTable table{
        {"null", nullptr},
        {"bool", true},
        {"int", std::int32_t{-7}},
        {"long", std::int64_t{-8584975068854775808}},
        {"uint", std::uint32_t{4000000000}},
        {"ulong", std::uint64_t{18446744073709551615U}},
        {"float", -0.05F},
        {"double", 0.4925},
        {"local date", Engine::DateTime{638396640005000000, Engine::DateTime::Kind::Local}},
        {"unspecified date", Engine::DateTime{0, Engine::DateTime::Kind::Unspecified}},
        {"", std::string(300, 'x')},
        {"\xC4\x9F\xC3\xBC\xC5\x9F", "\xE6\x97\xA5\xE6\x9C\xAC"},
        {"inventory", StoredCodec<InventoryPayload>::To(ParseInventory("coin=4800,Gun3=1,noads=0"))},
        {"empty inventory", StoredCodec<InventoryPayload>::To({})},
        {"volumes", StoredCodec<Volumes>::To(volumes)},
        {"map", StoredCodec<std::map<std::string, StoredValue>>::To({{"inner", StoredTable{}.size()}})},
        {"no map", StoredCodec<StoredTable>::To({})},
    };
    const std::string bytes = CordelUtils::Serialize(table);
    // The whole working buffer is returned, not just the part in use, so content of 3,000 bytes
    // would give 4,096.
    EXPECT_GE(bytes.size(), 256U);
    EXPECT_TRUE(std::has_single_bit(bytes.size())) << "the writer's working buffer doubles";
    // A stream's last record is a byte of value 11, so a zero here proves that unused space
    // follows it.
    EXPECT_EQ(bytes.back(), '\0');
    const auto loaded = CordelUtils::Deserialize<StoredTable>(bytes);
    EXPECT_EQ(loaded, table);
    // Table equality compares generic records; this also takes the lists within a list back to
    // their C++ type.
    EXPECT_EQ(StoredCodec<Volumes>::From(loaded.at("volumes")).nested, volumes.nested);
    // Reading stops at the end record, so the number of zeros after it makes no difference.
    EXPECT_EQ(CordelUtils::Deserialize<StoredTable>(bytes + std::string(5000, '\0')), table);
}

TEST(StoreFormat, RefusesToWriteAValueIntoASlotOfAnotherType) {
    // Copies the record out while the temporary value that holds it is still alive. Member 1 is
    // the quantity, by the order in which InventoryEntry describes its members.
    StoredRecord record = *StoredCodec<InventoryEntry>::To({"coin", 1}).Record();
    // The number 1 would fit, but the slot was described as a 32-bit integer and the writer does
    // not convert.
    record.members[1].value = std::int64_t{1};
    EXPECT_THROW(CordelUtils::Serialize(StoredTable{{"entry", record}}), StoreFormatError);
    EXPECT_THROW(CordelUtils::Serialize(StoredTable{{"date", Engine::DateTime{-1}}}), StoreFormatError);
    // A bare number cannot be the root of a stream, though it is a fine value inside a table.
    EXPECT_THROW(CordelUtils::SerializeValue(std::int32_t{1}), StoreFormatError);
}

TEST(StoreFormat, ReadsValidRecordOrdersThatOurWriterDoesNotUse) {
    Stream before; // the library first, the entries and their array before the list, a string after its user
    before.U8(12).I32(2).Text(HollinLibrary);
    before.U8(5).I32(10).Text(EntryClass).I32(2).Text("itemId").Text("quantity").U8(1).U8(0).U8(8).I32(2);
    before.String(11, "coin").I32(7);
    // Entry 12 borrows the class layout of entry 10 and names string 13 before that string has
    // appeared.
    before.U8(1).I32(12).I32(10).Reference(13).I32(1);
    before.String(13, "Gun3");
    // The array has four slots: the two entries by reference, then a run of two nulls for the
    // spare capacity.
    before.U8(7).I32(20).U8(0).I32(1).I32(4).U8(4).Text(EntryClass).I32(2);
    before.Reference(10).Reference(12).U8(13).U8(2);
    Stream value; // the payload and its list written in place
    value.U8(5).I32(33).Text("TarnwickGames.HollinModule.Models.InventoryPayload").I32(1).Text("items");
    value.U8(3).Text(EntryList).I32(2);
    value.U8(4).I32(34).Text(EntryList).I32(3).Text("_items").Text("_size").Text("_version");
    value.U8(4).U8(0).U8(0).Text(EntryClass + "[]").I32(2).U8(8).U8(8);
    // The list takes array 20 and a size of 2, so the two null slots do not become items.
    value.Reference(20).I32(2).I32(9);

    const auto table = CordelUtils::Deserialize<StoredTable>(OnePair(value, before));
    EXPECT_EQ(table.size(), 1U);
    EXPECT_EQ(StoredCodec<InventoryPayload>::From(table.at("x")), ParseInventory("coin=7,Gun3=1"));

    Stream list; // objects defined after their users, and a list whose trailing capacity is a run of nulls
    // The array has 40 slots: one string, one number and a single run of 38 nulls. The list's size
    // of 2 keeps only the first two.
    list.U8(16).I32(6).I32(40).String(7, "a").U8(8).U8(8).I32(5).U8(14).I32(38);
    const auto lists = CordelUtils::Deserialize<StoredTable>(
        OnePair(Stream().Reference(5), {}, ObjectListRecord(5, 2, Stream().Reference(6)).Add(list)));
    EXPECT_EQ(StoredCodec<std::vector<StoredValue>>::From(lists.at("x")),
              (std::vector<StoredValue>{"a", std::int32_t{5}}));
}

TEST(StoreFormat, RefusesGraphsThatStoresCannotHold) {
    Stream deep;
    for (int level = 0; level < 70; ++level) {
        // Drops the size and version (4 bytes each) that ObjectListRecord puts last, so that the
        // items array can be written in place and the next level inside it. Add() is sequenced
        // before the size() in the argument, so the length is that of the grown stream.
        deep.Add(ObjectListRecord(100 + 2 * level, 1, {})).bytes.resize(deep.bytes.size() - 8);
        deep.U8(16).I32(101 + 2 * level).I32(1);
    }
    deep.Null();
    // Closes the 70 lists from the inside out with the size and version that were held back above.
    for (int level = 0; level < 70; ++level) {
        deep.I32(1).I32(0);
    }
    // Each graph has one fault inside an otherwise well-formed stream. The repeated id is 4, which
    // OnePair gives to the key "x". The bytes ff ff 7f announce a string of 2,097,151 bytes. The
    // last case rewrites bytes 1 to 4, the header's root id, to point at that key string instead
    // of the map.
    const std::vector<std::pair<std::string_view, std::string>> cases{
        {"a list that holds itself",
         OnePair(Stream().Reference(5), {},
                 ObjectListRecord(5, 1, Stream().Reference(6)).U8(16).I32(6).I32(1).Reference(5))},
        {"a class that is no stored type", OnePair(Stream().U8(4).I32(5).Text("System.Version").I32(0))},
        {"a reference to nothing", OnePair(Stream().Reference(99))},
        {"two objects with one id", OnePair(Stream().String(4, "again"))},
        {"nesting too deep", OnePair(deep)},
        {"a run of more nulls than elements",
         OnePair(Stream().Reference(5), {},
                 ObjectListRecord(5, 0, Stream().Reference(6)).U8(16).I32(6).I32(2).U8(14).I32(3))},
        {"a run of nulls beyond any budget",
         OnePair(Stream().Reference(5), {},
                 ObjectListRecord(5, 0, Stream().Reference(6)).U8(16).I32(6).I32(INT32_MAX).U8(14).I32(INT32_MAX))},
        {"a list longer than its array",
         OnePair(Stream().Reference(5), {}, ObjectListRecord(5, 2, Stream().Reference(6)).U8(16).I32(6).I32(1).Null())},
        {"a count beyond the stream", OnePair(Stream().U8(4).I32(5).Text("x").I32(1000000))},
        {"a string beyond the stream", OnePair(Stream().U8(6).I32(5).U8(0xff).U8(0xff).U8(0x7f))},
        {"an unknown record", OnePair(Stream().U8(21))},
        {"an unsupported primitive", OnePair(Stream().U8(8).U8(12).I32(0).I32(0))},
        {"another version", Stream().U8(0).I32(1).I32(-1).I32(2).I32(0).End().bytes},
        {"no end", OnePair(Stream().Null()).substr(0, OnePair(Stream().Null()).size() - 1)},
        {"a root that is no map", OnePair(Stream().Null()).replace(1, 4, "\x04\0\0\0", 4)},
    };
    for (const auto& [fault, bytes] : cases) {
        EXPECT_THROW(CordelUtils::Deserialize<StoredTable>(bytes), StoreFormatError) << fault;
    }
}

// A graph that refers to one value from many places rebuilds it at every place; what it may rebuild is bounded by
// its own size, whatever the value is.
TEST(StoreFormat, RefusesAGraphThatExpandsFarBeyondItsSize) {
    Stream numbers; // a list of 1,000 numbers, referred to by every item of an outer list
    // The numbers are stored once, in about 4,000 bytes, however many places refer to their list.
    numbers.U8(15).I32(9).I32(1000).U8(8);
    for (int item = 0; item < 1000; ++item) {
        numbers.I32(item);
    }
    Stream sharedList;
    sharedList.U8(16).I32(6).I32(4000);
    // Each reference takes 5 bytes, so some 24,000 bytes in all would unfold to 4,000 times 1,000
    // numbers.
    for (int place = 0; place < 4000; ++place) {
        sharedList.Reference(8);
    }
    const std::string intList = fmt::format("System.Collections.Generic.List`1[[System.Int32{}]]", System);
    sharedList.U8(4).I32(8).Text(intList).I32(3).Text("_items").Text("_size").Text("_version");
    sharedList.U8(7).U8(0).U8(0).U8(8).U8(8).U8(8).Reference(9).I32(1000).I32(0).Add(numbers);

    Stream layers; // six lists, each of whose ten items is the list below, over one short string
    for (int layer = 0; layer < 6; ++layer) {
        layers.Add(ObjectListRecord(100 + 2 * layer, 10, Stream().Reference(101 + 2 * layer)));
        layers.U8(16).I32(101 + 2 * layer).I32(10);
        for (int item = 0; item < 10; ++item) {
            // The innermost layer refers to the string, the others to the next list. Ten ways at
            // each of six layers make a million copies of 16 bytes from a few hundred references'
            // worth of stream.
            layers.Reference(layer == 5 ? 7 : 102 + 2 * layer);
        }
    }
    layers.String(7, "sixteen bytes...");

    const std::vector<std::pair<std::string_view, std::string>> cases{
        {"one string of 4,000 bytes from 16,000 places", SharedStringGraph(16000, 4000)},
        {"one list of numbers from 4,000 places",
         OnePair(Stream().Reference(5), {}, ObjectListRecord(5, 4000, Stream().Reference(6)).Add(sharedList))},
        {"lists of lists", OnePair(Stream().Reference(100), {}, layers)},
    };
    for (const auto& [graph, bytes] : cases) {
        try {
            CordelUtils::Deserialize<StoredTable>(bytes);
            ADD_FAILURE() << graph << " was read";
        } catch (const StoreFormatError& error) {
            // The message is compared because a refusal for another reason, such as depth or a
            // malformed record, would throw the same type.
            EXPECT_STREQ(error.what(), "the graph expands to more than its size allows") << graph;
        }
    }

    // Sharing within the bound is no fault: other writers share equal strings.
    const auto shared = CordelUtils::Deserialize<StoredTable>(SharedStringGraph(100, 40));
    EXPECT_EQ(StoredCodec<std::vector<StoredValue>>::From(shared.at("x")),
              std::vector<StoredValue>(100, std::string(40, 's')));
}

// Every value of every byte takes minutes; the fuzz target covers that ground by hand.
TEST(StoreFormat, ReadsEveryTruncationAndChangedBytesWithoutHarm) {
    for (const std::string_view name : {"inventory", "player data", "texts"}) {
        std::string plain = Encryptor::Decrypt(StoredVector(name), PassPhrase());
        // The zero tail has to go first: a cut that removed only zeros would leave a complete
        // stream, and the truncation check below expects each shorter length to fail.
        plain.resize(plain.find_last_not_of('\0') + 1);
        for (std::size_t length = 0; length < plain.size(); ++length) {
            EXPECT_THROW(CordelUtils::Deserialize<StoredTable>(plain.substr(0, length)), StoreFormatError) << length;
        }
        int loaded = 0;
        int refused = 0;
        for (std::size_t at = 0; at < plain.size(); ++at) {
            // A fresh copy for each position, so that at most one byte differs from the good
            // stream.
            std::string changed = plain;
            for (const int change : {0x00, 0x01, 0x7f, 0x80, 0xff}) {
                // Computed from the good byte, not the one changed last, so the changes do not add
                // up.
                changed[at] = static_cast<char>(plain[at] ^ change);
                try {
                    CordelUtils::Deserialize<StoredTable>(changed);
                    ++loaded;
                } catch (const StoreFormatError&) {
                    ++refused;
                } catch (const StoredTypeError&) {
                    // A changed byte may leave a readable graph that no longer fits its type,
                    // which counts as a refusal too. Any other exception escapes and fails the
                    // test.
                    ++refused;
                }
            }
        }
        EXPECT_GT(loaded, 0) << "changed values still load";
        EXPECT_GT(refused, 0) << "changed structure is refused";
    }
}

} // namespace
} // namespace Tests
