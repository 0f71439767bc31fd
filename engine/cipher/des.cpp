/*
 * Implements the game's block cipher: DES run from compile-time lookup tables, with each byte
 * pair-reversed on the way in and out, chained in CBC mode over whole buffers. DesSetKey turns a
 * key into the schedule that DesCore consumes. DesEncryptBlock and DesDecryptBlock wrap DesCore
 * with the pair reversal. The buffer functions build a fresh schedule on each call and chain
 * blocks from a zero start value. Every enciphered buffer ends in a block whose last plaintext
 * byte counts that block's data bytes (0..7), which is how deciphering recovers the exact length.
 */
#include "engine/cipher/des.h"

#include <bit>
#include <cstring>

#include "engine/random/main_random.h"

namespace {

// The standard tables; bit 1 is the most significant bit of the block.
constexpr uint8_t kInitialPermutation[64] = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
                                             62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
                                             57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                                             61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};
constexpr uint8_t kFinalPermutation[64] = {40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
                                           38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
                                           36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
                                           34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};
constexpr uint8_t kP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                            2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
constexpr uint8_t kPc1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43,
                              35, 27, 19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54,
                              46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
constexpr uint8_t kPc2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                              26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                              51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
// Left rotations of C and D before each of the sixteen round keys; they add up to 28, one full
// turn of each half.
constexpr uint8_t kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
constexpr uint8_t kSBox[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8, 3, 10, 6, 12, 5,  9,  0,  7,  0,  15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5, 3, 8,  4, 1,  14, 8,  13, 6,  2,  11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2, 4, 9,  1, 7,  5,  11, 3,  14, 10, 0,  6,  13},
    {15, 1,  8,  14, 6,  11, 3,  4, 9,  7,  2, 13, 12, 0,  5,  10, 3,  13, 4,  7, 15, 2,
     8,  14, 12, 0,  1,  10, 6,  9, 11, 5,  0, 14, 7,  11, 10, 4,  13, 1,  5,  8, 12, 6,
     9,  3,  2,  15, 13, 8,  10, 1, 3,  15, 4, 2,  11, 6,  7,  12, 0,  5,  14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7, 11, 4,  2,  8,  13, 7, 0,  9, 3, 4,
     6,  10, 2,  8,  5, 14, 12, 11, 15, 1,  13, 6, 4,  9,  8,  15, 3,  0, 11, 1, 2, 12,
     5,  10, 14, 7,  1, 10, 13, 0,  6,  9,  8,  7, 4,  15, 14, 3,  11, 5, 2,  12},
    {7, 13, 14, 3, 0, 6,  9, 10, 1,  2, 8,  5, 11, 12, 4,  15, 13, 8,  11, 5, 6, 15,
     0, 3,  4,  7, 2, 12, 1, 10, 14, 9, 10, 6, 9,  0,  12, 11, 7,  13, 15, 1, 3, 14,
     5, 2,  8,  4, 3, 15, 0, 6,  10, 1, 13, 8, 9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4, 1,  7,  10, 11, 6, 8, 5,  3, 15, 13, 0,  14, 9,  14, 11, 2,  12, 4,  7,
     13, 1,  5, 0,  15, 10, 3,  9, 8, 6,  4, 2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,
     6,  3,  0, 14, 11, 8,  12, 7, 1, 14, 2, 13, 6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6, 8,  0, 13, 3,  4,  14, 7,  5, 11, 10, 15, 4, 2, 7, 12,
     9,  5,  6,  1,  13, 14, 0, 11, 3, 8,  9,  14, 15, 5,  2, 8,  12, 3,  7, 0, 4, 10,
     1,  13, 11, 6,  4,  3,  2, 12, 9, 5,  15, 10, 11, 14, 1, 7,  6,  0,  8, 13},
    {4, 11, 2,  14, 15, 0,  8,  13, 3, 12, 9,  7, 5,  10, 6,  1,  13, 0,  11, 7,  4, 9,
     1, 10, 14, 3,  5,  12, 2,  15, 8, 6,  1,  4, 11, 13, 12, 3,  7,  14, 10, 15, 6, 8,
     0, 5,  9,  2,  6,  11, 13, 8,  1, 4,  10, 7, 9,  5,  0,  15, 14, 2,  3,  12},
    {13, 2, 8,  4, 6, 15, 11, 1,  10, 9,  3, 14, 5,  0,  12, 7,  1,  15, 13, 8, 10, 3,
     7,  4, 12, 5, 6, 11, 0,  14, 9,  2,  7, 11, 4,  1,  9,  12, 14, 2,  0,  6, 10, 13,
     15, 3, 5,  8, 2, 1,  14, 7,  4,  10, 8, 13, 15, 12, 9,  0,  3,  5,  6,  11},
};

// Output bit i (1-based from the top) takes input bit table[i - 1].
constexpr uint64_t Permute(uint64_t in, const uint8_t* table, int outBits, int inBits) {
    uint64_t out = 0;
    // table[i] counts from the top of an inBits-wide value, so with inBits 64 an entry of 1 reads
    // bit 63 and an entry of 64 reads bit 0; the first entry ends in the top of the outBits
    // result.
    for (int i = 0; i < outBits; ++i) out = out << 1 | (in >> (inBits - table[i]) & 1);
    return out;
}

using NibbleTable = std::array<std::array<uint64_t, 16>, 16>;

// A 64-bit permutation as sixteen lookups, one per input nibble.
constexpr NibbleTable BuildPermutationTable(const uint8_t* table) {
    NibbleTable t{};
    // A bit permutation moves each input bit on its own, so ORing the images of the sixteen
    // nibbles gives the image of the whole word; entry [k][v] is the image of value v placed in
    // nibble k, with k 0 the top nibble.
    for (int k = 0; k < 16; ++k)
        for (uint64_t v = 0; v < 16; ++v) t[k][v] = Permute(v << (60 - 4 * k), table, 64, 64);
    return t;
}

// S-box j followed by P, indexed by the six input bits of that box.
constexpr std::array<std::array<uint32_t, 64>, 8> BuildSpTable() {
    std::array<std::array<uint32_t, 64>, 8> sp{};
    for (int j = 0; j < 8; ++j) {
        for (int six = 0; six < 64; ++six) {
            // The outer two of the six bits pick the S-box row and the middle four the column; six
            // 0b100001 gives row 3, column 0.
            const int row = (six >> 4 & 2) | (six & 1);
            const int col = six >> 1 & 15;
            // Box j's four output bits go to nibble j from the top before P spreads them; because
            // P only moves bits, XORing the eight looked-up entries later equals P of the whole
            // S-box output.
            const uint64_t s = uint64_t{kSBox[j][row * 16 + col]} << (28 - 4 * j);
            sp[j][six] = static_cast<uint32_t>(Permute(s, kP, 32, 32));
        }
    }
    return sp;
}

// Built at compile time; ApplyNibbleTable and RoundFunction only read them.
constexpr NibbleTable kIpTable = BuildPermutationTable(kInitialPermutation);
constexpr NibbleTable kFpTable = BuildPermutationTable(kFinalPermutation);
constexpr auto kSpTable = BuildSpTable();

constexpr std::array<uint8_t, 256> BuildPairReverseTable() {
    std::array<uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = PairReverse(static_cast<uint8_t>(i));
    return t;
}
constexpr auto kPairReverse = BuildPairReverseTable();

uint64_t ApplyNibbleTable(const NibbleTable& t, uint64_t x) {
    uint64_t out = 0;
    // Takes nibble k of x counted from the top, the same placement BuildPermutationTable used.
    for (int k = 0; k < 16; ++k) out |= t[k][x >> (60 - 4 * k) & 15];
    return out;
}

uint32_t RoundFunction(uint32_t r, uint64_t roundKey) {
    uint32_t out = 0;
    // The expansion's j-th six bits are a window of R, wrapping around its ends.
    for (int j = 0; j < 8; ++j) {
        // For j 0 the rotation is left by 5, so the low six bits are R's bits 32, 1, 2, 3, 4, 5
        // counted from the top; for j 7 the count of -1 rotates left by one and gives bits 28, 29,
        // 30, 31, 32, 1.
        const uint32_t six = std::rotr(r, 27 - 4 * j) & 0x3F;
        // The 48-bit round key sits in the low bits of roundKey; box j takes the six bits starting
        // 6j below its top and XORs them into the window before the lookup.
        out ^= kSpTable[j][six ^ (roundKey >> (42 - 6 * j) & 0x3F)];
    }
    return out;
}

// The block through the pair reversal, DES, and the pair reversal again.
void Conjugated(const DesSchedule& schedule, uint8_t* block, bool decipher) {
    uint64_t x = 0;
    // Each byte is pair-reversed and packed big-endian, byte 0 in the top bits, as DesCore
    // expects; the unpacking below walks backwards so byte 7 gets the low eight bits.
    for (int i = 0; i < 8; ++i) x = x << 8 | kPairReverse[block[i]];
    x = DesCore(x, schedule, decipher);
    for (int i = 7; i >= 0; --i, x >>= 8) block[i] = kPairReverse[x & 0xFF];
}

}  // namespace

DesSchedule DesSetKey(const DesKey& key) {
    uint64_t k = 0;
    for (const uint8_t b : key) k = k << 8 | b;
    // PC1 keeps 56 of the 64 key bits; C takes the top 28 of them and D the bottom 28.
    const uint64_t cd = Permute(k, kPc1, 56, 64);
    uint32_t c = static_cast<uint32_t>(cd >> 28), d = static_cast<uint32_t>(cd & 0xFFFFFFF);
    DesSchedule s;
    for (int i = 0; i < 16; ++i) {
        // Each 28-bit half rotates left by this round's shift, the mask dropping bits pushed past
        // bit 27; each round key builds on the rotation of the round before, so the rounds must
        // run in order.
        c = (c << kShifts[i] | c >> (28 - kShifts[i])) & 0xFFFFFFF;
        d = (d << kShifts[i] | d >> (28 - kShifts[i])) & 0xFFFFFFF;
        s.roundKeys[i] = Permute(uint64_t{c} << 28 | d, kPc2, 48, 56);
    }
    return s;
}

uint64_t DesCore(uint64_t block, const DesSchedule& schedule, bool decipher) {
    const uint64_t x = ApplyNibbleTable(kIpTable, block);
    uint32_t l = static_cast<uint32_t>(x >> 32), r = static_cast<uint32_t>(x);
    for (int i = 0; i < 16; ++i) {
        const uint32_t t = r;
        // Deciphering runs the same rounds with the round keys taken from 15 down to 0.
        r = l ^ RoundFunction(r, schedule.roundKeys[decipher ? 15 - i : i]);
        l = t;
    }
    // Putting R above L undoes the swap of the last round before the final permutation.
    return ApplyNibbleTable(kFpTable, uint64_t{r} << 32 | l);
}

void DesEncryptBlock(const DesSchedule& schedule, uint8_t* block) {
    Conjugated(schedule, block, false);
}
void DesDecryptBlock(const DesSchedule& schedule, uint8_t* block) {
    Conjugated(schedule, block, true);
}

int DefaultFiller() {
    // Any int serves; DesEncryptBuffer keeps only its low eight bits.
    return MainRandom().Next();
}

size_t DesEncryptBuffer(std::span<const uint8_t> in, std::span<uint8_t> out, const DesKey& key,
                        const FillerSource& filler) {
    const size_t n = in.size();
    // Always one block more than the input's whole blocks: 13 bytes give 16, 16 bytes give 24, an
    // empty input gives 8.
    const size_t total = CipherLength(n);
    // Returning the needed size without writing lets a caller size out and call again.
    if (out.size() < total) return total;
    const DesSchedule schedule = DesSetKey(key);
    uint8_t chain[8] = {};
    uint8_t block[8] = {};  // before the first block: zero, the filler of a short input
    auto emit = [&](size_t offset) {
        // CBC: the plain block is XORed with the previous ciphertext, zero before the first block,
        // and the result becomes the next chain value.
        for (int i = 0; i < 8; ++i) block[i] ^= chain[i];
        DesEncryptBlock(schedule, block);
        std::memcpy(out.data() + offset, block, 8);
        std::memcpy(chain, block, 8);
    };
    for (size_t o = 0; o < n; o += 8) {
        // Only the last block can be short; for n 13 the second pass copies 5 bytes and sets the
        // count byte to 5.
        const size_t c = n - o < 8 ? n - o : 8;
        std::memcpy(block, in.data() + o, c);
        // Positions c..6 keep the previous ciphertext, so they enter the cipher as zeros.
        if (c < 8) block[7] = static_cast<uint8_t>(c);
        emit(o);
    }
    // An input that fills its last block still needs a block carrying a count, here 0, with filler
    // in its seven data places; an empty filler gives zeros.
    if (n % 8 == 0) {
        for (int i = 0; i < 7; ++i) block[i] = static_cast<uint8_t>(filler ? filler() : 0);
        block[7] = 0;
        emit(total - 8);
    }
    return total;
}

DecipherResult DesDecryptBuffer(std::span<const uint8_t> in, std::span<uint8_t> out, const DesKey& key) {
    // Bytes past the last whole block are dropped, so 20 bytes decipher as 16.
    const size_t whole = in.size() / 8 * 8;
    if (whole < 8) return {DecipherStatus::kShortInput, 0};
    if (out.size() < whole) return {DecipherStatus::kNoRoom, whole};
    const DesSchedule schedule = DesSetKey(key);
    uint8_t chain[8] = {};
    for (size_t o = 0; o < whole; o += 8) {
        uint8_t cipher[8], block[8];
        // The ciphertext is copied before out is written, which lets out alias in; the chain must
        // hold this ciphertext, not the deciphered block.
        std::memcpy(cipher, in.data() + o, 8);
        std::memcpy(block, cipher, 8);
        DesDecryptBlock(schedule, block);
        for (int i = 0; i < 8; ++i) out[o + i] = block[i] ^ chain[i];
        std::memcpy(chain, cipher, 8);
    }
    // Only the last block's count byte says how much of it is data: with 16 cipher bytes and a
    // count of 5 the plaintext is 13 bytes.
    const uint8_t count = out[whole - 1];
    if (count > 7) return {DecipherStatus::kBadCount, 0};
    return {DecipherStatus::kOk, whole - 8 + count};
}

std::vector<uint8_t> EncipherBuffer(std::span<const uint8_t> in, const DesKey& key,
                                    const FillerSource& filler) {
    // out already has the exact length, so the returned size needs no check.
    std::vector<uint8_t> out(CipherLength(in.size()));
    DesEncryptBuffer(in, out, key, filler);
    return out;
}

bool DecipherBuffer(std::span<const uint8_t> in, const DesKey& key, std::vector<uint8_t>& out) {
    // Sized to the whole blocks so DesDecryptBuffer never answers kNoRoom; on any failure out ends
    // empty.
    out.assign(in.size() / 8 * 8, 0);
    const DecipherResult r = DesDecryptBuffer(in, out, key);
    out.resize(r.ok() ? r.length : 0);
    return r.ok();
}
