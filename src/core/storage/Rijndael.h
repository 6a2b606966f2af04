#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace TarnwickGames::CordelModule {

/// The Rijndael block cipher with a 256-bit block and a 256-bit key: 14 rounds over eight columns. Not AES, whose
/// block is fixed at 128 bits.
class Rijndael256 {
public:
    static constexpr std::size_t BlockSize = 32;
    static constexpr std::size_t KeySize = 32;
    using Block = std::array<std::uint8_t, BlockSize>;

    explicit Rijndael256(std::span<const std::uint8_t, KeySize> key);

    void Encrypt(const std::uint8_t* in, std::uint8_t* out) const;
    void Decrypt(const std::uint8_t* in, std::uint8_t* out) const;

private:
    static constexpr int Rounds = 14;
    static constexpr int Columns = 8;

    std::array<std::uint32_t, Columns*(Rounds + 1)> _encryption{};
    /// The round keys of the equivalent inverse cipher, last round first.
    std::array<std::uint32_t, Columns*(Rounds + 1)> _decryption{};
};

} // namespace TarnwickGames::CordelModule
