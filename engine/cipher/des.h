#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

// The block cipher of the game's enciphered data: standard DES with every byte of a block pair-reversed
// before and after it, chained in CBC mode from a zero start value. This hides the data files; it does not
// protect them (the keys ship with the program).

using DesKey = std::array<uint8_t, 8>;

// The first eight bytes of a key text; the rest is ignored. Shorter texts are refused at compile time.
consteval DesKey KeyFromText(std::string_view text) {
    if (text.size() < 8) throw "a key text needs at least eight bytes";
    DesKey key{};
    for (size_t i = 0; i < 8; ++i) key[i] = static_cast<uint8_t>(text[i]);
    return key;
}

// The four 2-bit groups of a byte in reverse order (bits inside a group kept). Its own inverse.
constexpr uint8_t PairReverse(uint8_t b) {
    return static_cast<uint8_t>((b & 3) << 6 | (b >> 2 & 3) << 4 | (b >> 4 & 3) << 2 | (b >> 6 & 3));
}

// The sixteen round keys of one key; lives only as long as the operation that needs it.
struct DesSchedule {
    std::array<uint64_t, 16> roundKeys{};
};

DesSchedule DesSetKey(const DesKey& key);
// Standard DES of a big-endian 64-bit block (byte 0 in the top bits).
uint64_t DesCore(uint64_t block, const DesSchedule& schedule, bool decipher);
// The game's block cipher, in place.
void DesEncryptBlock(const DesSchedule& schedule, uint8_t* block);
void DesDecryptBlock(const DesSchedule& schedule, uint8_t* block);

// Where the filler of a final block comes from; only its low eight bits count. Defaults to the main thread's
// random sequence (MainRandom), as the saved files always had.
using FillerSource = std::function<int()>;
int DefaultFiller();

constexpr size_t CipherLength(size_t plainLength) {
    return plainLength / 8 * 8 + 8;
}

// Enciphers in into out and returns CipherLength(in.size()); writes nothing when out is smaller than that.
// A length that is a multiple of 8 draws seven filler values.
size_t DesEncryptBuffer(std::span<const uint8_t> in, std::span<uint8_t> out, const DesKey& key,
                        const FillerSource& filler = DefaultFiller);

enum class DecipherStatus {
    kOk,
    kShortInput,  // less than one whole block
    kNoRoom,      // out is smaller than the whole blocks (nothing written)
    kBadCount,    // the count byte of the last block is not 0..7: wrong key or damage
};
struct DecipherResult {
    DecipherStatus status;
    size_t length;  // the plaintext length when kOk; the room needed when kNoRoom; else 0
    bool ok() const { return status == DecipherStatus::kOk; }
};

// Deciphers the whole blocks of in (bytes past the last whole block are ignored) into out, which may be the
// input itself.
DecipherResult DesDecryptBuffer(std::span<const uint8_t> in, std::span<uint8_t> out, const DesKey& key);

std::vector<uint8_t> EncipherBuffer(std::span<const uint8_t> in, const DesKey& key,
                                    const FillerSource& filler = DefaultFiller);
// False (out cleared) unless in deciphers to a well-formed plaintext.
bool DecipherBuffer(std::span<const uint8_t> in, const DesKey& key, std::vector<uint8_t>& out);
