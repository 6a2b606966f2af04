/*
 * Encrypts and decrypts byte strings under a key derived from a pass phrase and a random salt.
 * Encrypt writes salt and vector to the front of its result and chains the blocks in place behind
 * them; Decrypt takes both back from there, so the pass phrase is all that the two calls must
 * share. The overloads without a pass phrase take it from the loaded settings.
 */
#include "core/storage/Encryptor.h"

#include "core/storage/Rijndael.h"
#include "engine/assets/Fields.h"
#include "engine/runtime/Runtime.h"

#include <nettle/pbkdf2.h>
#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace TarnwickGames::CordelModule {
namespace {

constexpr std::size_t Block = Rijndael256::BlockSize;

const std::uint8_t* Bytes(std::string_view text) {
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

std::uint8_t* Bytes(std::string& text) {
    return reinterpret_cast<std::uint8_t*>(text.data());
}

// getrandom may deliver fewer bytes than asked, so the loop advances by what came until the buffer
// is full.
void FillRandom(std::uint8_t* buffer, std::size_t size) {
    while (size > 0) {
        const ssize_t count = getrandom(buffer, size, 0);
        if (count < 0) {
            // A signal interrupted the call before it gave any bytes; asking again is enough.
            if (errno == EINTR) {
                continue;
            }
            throw std::system_error(errno, std::generic_category(), "no random bytes");
        }
        buffer += count;
        size -= static_cast<std::size_t>(count);
    }
}

// PBKDF2 would accept an empty phrase and derive a key from the salt alone, so missing settings
// are stopped here.
void RequirePassPhrase(std::string_view passPhrase) {
    if (passPhrase.empty()) {
        throw std::invalid_argument("the storage settings give no pass phrase");
    }
}

} // namespace

const CordelConfig& CordelConfig::Current() {
    struct Loaded {
        std::shared_ptr<CordelConfig> config = Engine::Resources::Load<CordelConfig>("Config/CordelConfig");
    };
    const auto& config = Engine::PerRun<Loaded>().config;
    // Without the asset a default CordelConfig stands in. Its empty pass phrase makes Encrypt and
    // Decrypt throw.
    return config ? *config : Engine::PerRun<CordelConfig>();
}

void CordelConfig::Describe(Engine::Fields& fields) {
    fields.Add("PassPhrase", PassPhrase);
}

namespace Encryptor {

Key DeriveKey(std::string_view passPhrase, std::string_view salt) {
    Key key;
    pbkdf2_hmac_sha1(passPhrase.size(), Bytes(passPhrase), DerivationIterations, salt.size(), Bytes(salt), key.size(),
                     key.data());
    return key;
}

std::string Encrypt(std::string_view plainBytes, std::string_view passPhrase) {
    RequirePassPhrase(passPhrase);
    // Between 1 and 32, never 0, so Decrypt always finds padding to read. 100 bytes get 28 more,
    // while 64 bytes get a whole block of 32.
    const std::size_t padding = Block - plainBytes.size() % Block;
    std::string encrypted(HeaderSize + plainBytes.size() + padding, '\0');
    std::uint8_t* out = Bytes(encrypted);
    // Fills salt and vector in one go, and must come before the key is derived from that salt.
    FillRandom(out, HeaderSize);
    const Rijndael256 cipher(DeriveKey(passPhrase, encrypted.substr(0, SaltSize)));

    std::copy(plainBytes.begin(), plainBytes.end(), encrypted.begin() + HeaderSize);
    std::fill(encrypted.end() - static_cast<std::ptrdiff_t>(padding), encrypted.end(), static_cast<char>(padding));
    // The first block is chained to the vector, each later one to the encrypted block before it.
    const std::uint8_t* previous = out + SaltSize;
    for (std::size_t offset = HeaderSize; offset < encrypted.size(); offset += Block) {
        std::uint8_t* block = out + offset;
        for (std::size_t index = 0; index < Block; ++index) {
            block[index] ^= previous[index];
        }
        cipher.Encrypt(block, block);
        previous = block;
    }
    return encrypted;
}

std::string Decrypt(std::string_view encryptedBytes, std::string_view passPhrase) {
    RequirePassPhrase(passPhrase);
    // The size test comes first, as the subtraction would wrap round on shorter input. It also
    // ensures at least one block, so the last byte read below exists.
    if (encryptedBytes.size() < HeaderSize + Block || (encryptedBytes.size() - HeaderSize) % Block != 0) {
        throw DecryptionError("the encrypted bytes are not a salt, a vector and whole blocks");
    }
    const Rijndael256 cipher(DeriveKey(passPhrase, encryptedBytes.substr(0, SaltSize)));
    const std::uint8_t* in = Bytes(encryptedBytes);
    std::string plain(encryptedBytes.size() - HeaderSize, '\0');
    std::uint8_t* out = Bytes(plain);
    const std::uint8_t* previous = in + SaltSize;
    for (std::size_t offset = 0; offset < plain.size(); offset += Block) {
        cipher.Decrypt(in + HeaderSize + offset, out + offset);
        for (std::size_t index = 0; index < Block; ++index) {
            out[offset + index] ^= previous[index];
        }
        // Chaining needs the encrypted block, not the decrypted one, which is why the output has a
        // buffer of its own.
        previous = in + HeaderSize + offset;
    }
    const std::uint8_t padding = out[plain.size() - 1];
    // The range is checked before the bytes: a count above 32 could reach in front of the buffer,
    // and a count of 0 would compare nothing and pass.
    const bool padded = padding >= 1 && padding <= Block &&
                        std::all_of(out + plain.size() - padding, out + plain.size(),
                                    [padding](std::uint8_t byte) { return byte == padding; });
    if (!padded) {
        throw DecryptionError("the padding is wrong, so the key is");
    }
    // The length stays a multiple of 32: 100 bytes encrypted come back as 128, the last 28 of them
    // zero.
    std::fill(plain.end() - padding, plain.end(), '\0');
    return plain;
}

std::string Encrypt(std::string_view plainBytes) {
    return Encrypt(plainBytes, CordelConfig::Current().PassPhrase);
}

std::string Decrypt(std::string_view encryptedBytes) {
    return Decrypt(encryptedBytes, CordelConfig::Current().PassPhrase);
}

} // namespace Encryptor
} // namespace TarnwickGames::CordelModule
