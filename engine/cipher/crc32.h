#pragma once
#include <cstdint>
#include <span>

inline constexpr uint32_t kCrc32Polynomial = 0x04C11DB7;

// CRC-32 processed most significant bit first, register starting at all ones and complemented at the end
// (the "BZIP2" flavour). "123456789" gives 0xFC891918; no bytes give 0.
uint32_t Crc32Compute(std::span<const uint8_t> data, uint32_t polynomial = kCrc32Polynomial);
