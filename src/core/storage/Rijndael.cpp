/*
 * Implements the Rijndael block cipher with 256-bit blocks and keys, using lookup tables built at
 * compile time. The constructor expands the key into one schedule for encryption and derives from
 * it a second for decryption, in reverse round order and with the inner keys unmixed. That lets
 * Decrypt run the same loop as Encrypt, with the backward table and the opposite row shifts.
 * Neither changes the object, and both read the whole input block before writing, so `in` and
 * `out` may be the same buffer.
 */
#include "core/storage/Rijndael.h"

#include <bit>

namespace TarnwickGames::CordelModule {
namespace {

// A column is one little-endian word: row 0 in the low byte.
using Table = std::array<std::uint32_t, 256>;
using Bytes = std::array<std::uint8_t, 256>;

// Doubles in the cipher's finite field: a bit shifted out at the top is folded back with 0x1b, so
// 0x80 gives 0x1b.
constexpr std::uint8_t Times2(std::uint8_t value) {
    return static_cast<std::uint8_t>((value << 1) ^ ((value & 0x80) != 0 ? 0x1b : 0));
}

// Adds up, by XOR, the doublings of `a` that the bits of `b` select. Multiply(0x80, 3) is 0x80 ^
// 0x1b, or 0x9b.
constexpr std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    for (; b != 0; b >>= 1, a = Times2(a)) {
        if ((b & 1) != 0) {
            product ^= a;
        }
    }
    return product;
}

constexpr Bytes MakeSubstitution() {
    // Powers of the generator 3 give the multiplicative inverses.
    Bytes power{};
    Bytes logarithm{};
    std::uint8_t value = 1;
    for (int exponent = 0; exponent < 255; ++exponent) {
        power[exponent] = value;
        logarithm[value] = static_cast<std::uint8_t>(exponent);
        // XOR with its own double multiplies by 3. The powers of 3 pass through all 255 nonzero
        // bytes before repeating, so each gets a logarithm.
        value ^= Times2(value);
    }
    Bytes box{};
    for (int byte = 0; byte < 256; ++byte) {
        // Zero has no inverse and stays zero. The remainder matters for byte 1, whose logarithm 0
        // would otherwise pick power[255], an entry never filled.
        const std::uint8_t inverse = byte == 0 ? 0 : power[(255 - logarithm[byte]) % 255];
        std::uint8_t result = inverse;
        for (int shift = 1; shift < 5; ++shift) {
            // XORs the inverse with itself rotated left by 1 to 4 bits. Byte 1 gives 0x1f here and
            // 0x7c after the final constant.
            result ^= static_cast<std::uint8_t>((inverse << shift) | (inverse >> (8 - shift)));
        }
        box[byte] = static_cast<std::uint8_t>(result ^ 0x63);
    }
    return box;
}

// Relies on the box holding each byte value exactly once; otherwise some entries would stay zero.
constexpr Bytes MakeInverse(const Bytes& box) {
    Bytes inverse{};
    for (int value = 0; value < 256; ++value) {
        inverse[box[value]] = static_cast<std::uint8_t>(value);
    }
    return inverse;
}

constexpr std::uint32_t Column(std::uint8_t r0, std::uint8_t r1, std::uint8_t r2, std::uint8_t r3) {
    // The cast keeps a top byte of 0x80 or more from being shifted into the sign bit of an int.
    // Column(1, 2, 3, 4) is 0x04030201.
    return r0 | (r1 << 8) | (r2 << 16) | (static_cast<std::uint32_t>(r3) << 24);
}

constexpr Bytes Substitution = MakeSubstitution();
constexpr Bytes InverseSubstitution = MakeInverse(Substitution);

// What one byte of row 0 adds to its column after substitution and mixing; rows 1 to 3 are rotations.
constexpr Table MakeForward() {
    Table table{};
    for (int value = 0; value < 256; ++value) {
        const std::uint8_t s = Substitution[value];
        // The factors 2, 1, 1, 3 are what row 0 adds to rows 0 to 3. Rotated left by 8 bits they
        // become 3, 2, 1, 1, the share of row 1, so one table serves all rows.
        table[value] = Column(Multiply(s, 2), s, s, Multiply(s, 3));
    }
    return table;
}

constexpr Table MakeBackward() {
    Table table{};
    for (int value = 0; value < 256; ++value) {
        const std::uint8_t s = InverseSubstitution[value];
        // These factors undo the mix made with 2, 1, 1, 3.
        table[value] = Column(Multiply(s, 14), Multiply(s, 9), Multiply(s, 13), Multiply(s, 11));
    }
    return table;
}

constexpr Table Forward = MakeForward();
constexpr Table Backward = MakeBackward();

// With eight columns, rows 1, 2 and 3 shift by 1, 3 and 4.
constexpr int Shift1 = 1;
constexpr int Shift2 = 3;
constexpr int Shift3 = 4;

std::uint8_t Byte(std::uint32_t word, int row) {
    return static_cast<std::uint8_t>(word >> (8 * row));
}

std::uint32_t SubstituteWord(std::uint32_t word) {
    return Column(Substitution[Byte(word, 0)], Substitution[Byte(word, 1)], Substitution[Byte(word, 2)],
                  Substitution[Byte(word, 3)]);
}

std::uint32_t InverseMix(std::uint32_t word) {
    // Undoing the mix of a column equals the backward table applied to the substitution of its bytes.
    return Backward[Substitution[Byte(word, 0)]] ^ std::rotl(Backward[Substitution[Byte(word, 1)]], 8) ^
           std::rotl(Backward[Substitution[Byte(word, 2)]], 16) ^ std::rotl(Backward[Substitution[Byte(word, 3)]], 24);
}

// Built byte by byte, so the result does not depend on the byte order of the machine.
std::uint32_t Load(const std::uint8_t* bytes) {
    return Column(bytes[0], bytes[1], bytes[2], bytes[3]);
}

void Store(std::uint32_t word, std::uint8_t* bytes) {
    for (int row = 0; row < 4; ++row) {
        bytes[row] = Byte(word, row);
    }
}

} // namespace

Rijndael256::Rijndael256(std::span<const std::uint8_t, KeySize> key) {
    constexpr int keyWords = KeySize / 4;
    for (int word = 0; word < keyWords; ++word) {
        _encryption[word] = Load(key.data() + 4 * word);
    }
    std::uint8_t constant = 1;
    for (std::size_t word = keyWords; word < _encryption.size(); ++word) {
        std::uint32_t previous = _encryption[word - 1];
        if (word % keyWords == 0) {
            // The rotation moves row 1 into row 0, and the constant then touches row 0 only, which
            // is the low byte.
            previous = SubstituteWord(std::rotr(previous, 8)) ^ constant;
            // The constants run 1, 2, 4 and so on; after 0x80 comes 0x1b, not zero.
            constant = Times2(constant);
        } else if (word % keyWords == 4) {
            // Halfway between two rotated words, first at word 12, a 256-bit key takes one more
            // substitution, without rotation or constant.
            previous = SubstituteWord(previous);
        }
        _encryption[word] = _encryption[word - keyWords] ^ previous;
    }
    for (int round = 0; round <= Rounds; ++round) {
        for (int column = 0; column < Columns; ++column) {
            // Decryption starts with the last round key and ends with the first.
            const std::uint32_t word = _encryption[(Rounds - round) * Columns + column];
            // Decrypt adds its inner keys after the columns are unmixed, so those keys must be
            // unmixed too. The first and last keys meet no mixing and are taken as they are.
            const bool mixed = round != 0 && round != Rounds;
            _decryption[round * Columns + column] = mixed ? InverseMix(word) : word;
        }
    }
}

void Rijndael256::Encrypt(const std::uint8_t* in, std::uint8_t* out) const {
    std::array<std::uint32_t, Columns> state;
    std::array<std::uint32_t, Columns> next;
    for (int column = 0; column < Columns; ++column) {
        state[column] = Load(in + 4 * column) ^ _encryption[column];
    }
    for (int round = 1; round < Rounds; ++round) {
        const std::uint32_t* key = &_encryption[round * Columns];
        for (int c = 0; c < Columns; ++c) {
            // Each lookup substitutes and mixes one byte, and the column index does the row shift.
            // Column 6 takes its rows 0 to 3 from columns 6, 7, 1 and 2.
            next[c] = Forward[Byte(state[c], 0)] ^ std::rotl(Forward[Byte(state[(c + Shift1) % Columns], 1)], 8) ^
                      std::rotl(Forward[Byte(state[(c + Shift2) % Columns], 2)], 16) ^
                      std::rotl(Forward[Byte(state[(c + Shift3) % Columns], 3)], 24) ^ key[c];
        }
        // Every new column reads four old ones, so the state is replaced only once all eight are
        // done.
        state = next;
    }
    const std::uint32_t* key = &_encryption[Rounds * Columns];
    for (int c = 0; c < Columns; ++c) {
        // The last round does not mix, so it uses the plain substitution box instead of the
        // forward table.
        const std::uint32_t word = Column(
            Substitution[Byte(state[c], 0)], Substitution[Byte(state[(c + Shift1) % Columns], 1)],
            Substitution[Byte(state[(c + Shift2) % Columns], 2)], Substitution[Byte(state[(c + Shift3) % Columns], 3)]);
        Store(word ^ key[c], out + 4 * c);
    }
}

void Rijndael256::Decrypt(const std::uint8_t* in, std::uint8_t* out) const {
    std::array<std::uint32_t, Columns> state;
    std::array<std::uint32_t, Columns> next;
    for (int column = 0; column < Columns; ++column) {
        state[column] = Load(in + 4 * column) ^ _decryption[column];
    }
    // Adding 7, 5 or 4 modulo 8 steps back by 1, 3 or 4 without a negative index.
    constexpr int back1 = Columns - Shift1;
    constexpr int back2 = Columns - Shift2;
    constexpr int back3 = Columns - Shift3;
    for (int round = 1; round < Rounds; ++round) {
        const std::uint32_t* key = &_decryption[round * Columns];
        for (int c = 0; c < Columns; ++c) {
            // Column 7 takes row 1 from column 6, where Encrypt had moved it.
            next[c] = Backward[Byte(state[c], 0)] ^ std::rotl(Backward[Byte(state[(c + back1) % Columns], 1)], 8) ^
                      std::rotl(Backward[Byte(state[(c + back2) % Columns], 2)], 16) ^
                      std::rotl(Backward[Byte(state[(c + back3) % Columns], 3)], 24) ^ key[c];
        }
        state = next;
    }
    // Holds the first eight words of the key, the ones Encrypt applied before its first round.
    const std::uint32_t* key = &_decryption[Rounds * Columns];
    for (int c = 0; c < Columns; ++c) {
        const std::uint32_t word =
            Column(InverseSubstitution[Byte(state[c], 0)], InverseSubstitution[Byte(state[(c + back1) % Columns], 1)],
                   InverseSubstitution[Byte(state[(c + back2) % Columns], 2)],
                   InverseSubstitution[Byte(state[(c + back3) % Columns], 3)]);
        Store(word ^ key[c], out + 4 * c);
    }
}

} // namespace TarnwickGames::CordelModule
