#pragma once

#include "engine/assets/Described.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace TarnwickGames::CordelModule {

/// The asset "Config/CordelConfig": the settings of the storage package.
struct CordelConfig final : Engine::Asset {
    /// Empty when the asset is missing.
    static const CordelConfig& Current();

    void Describe(Engine::Fields& fields) override;

    /// The secret that every store's key derives from: 100 letters and digits. Stores written with one pass phrase
    /// read back only with the same one.
    std::string PassPhrase;
};

/// Encrypted bytes that do not decrypt: too short, not whole blocks, or a wrong key.
class DecryptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The stores' encryption: 32 bytes of salt, 32 of initialisation vector, then the plaintext under Rijndael with a
/// 256-bit block in CBC mode with PKCS #7 padding, keyed by PBKDF2-HMAC-SHA1 of the pass phrase and the salt.
/// Keeps no state between calls, so any thread may use it.
namespace Encryptor {

constexpr int Keysize = 256;
constexpr int DerivationIterations = 1000;
constexpr std::size_t SaltSize = 32;
constexpr std::size_t HeaderSize = 64;

using Key = std::array<std::uint8_t, Keysize / 8>;

/// Fresh salt and vector on every call. `passPhrase` must not be empty.
std::string Encrypt(std::string_view plainBytes, std::string_view passPhrase);
/// A buffer as long as the ciphertext: the plaintext, then zero bytes where the padding stood.
std::string Decrypt(std::string_view encryptedBytes, std::string_view passPhrase);

/// The same with the pass phrase of the settings. Ask on the main thread.
std::string Encrypt(std::string_view plainBytes);
std::string Decrypt(std::string_view encryptedBytes);

Key DeriveKey(std::string_view passPhrase, std::string_view salt);

} // namespace Encryptor
} // namespace TarnwickGames::CordelModule
