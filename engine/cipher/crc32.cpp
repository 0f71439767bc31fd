#include "engine/cipher/crc32.h"

#include <array>

namespace {

constexpr std::array<uint32_t, 256> BuildTable(uint32_t polynomial) {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t r = i << 24;
        for (int b = 0; b < 8; ++b) r = r & 0x80000000u ? r << 1 ^ polynomial : r << 1;
        t[i] = r;
    }
    return t;
}

constexpr auto kTable = BuildTable(kCrc32Polynomial);

}  // namespace

uint32_t Crc32Compute(std::span<const uint8_t> data, uint32_t polynomial) {
    // Built once at compile time for the one polynomial every caller uses; another gets a table of its own.
    const std::array<uint32_t, 256> other =
        polynomial == kCrc32Polynomial ? std::array<uint32_t, 256>{} : BuildTable(polynomial);
    const std::array<uint32_t, 256>& table = polynomial == kCrc32Polynomial ? kTable : other;
    uint32_t r = 0xFFFFFFFFu;
    for (const uint8_t b : data) r = r << 8 ^ table[(r >> 24 ^ b) & 0xFF];
    return ~r;
}
