#pragma once
// The results submission's address: a prefix (the service's scheme and host, a setting, then the page and
// the game code) and the scrambled record as decimal digits. The scramble only keeps the query to digits;
// it is no authentication, and the receiving side must not trust it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct TResultsScramble {
    uint8_t mask = 0x5A;
    uint8_t start = 0x3C;
    std::array<uint8_t, 10> k = {0x17, 0x4B, 0xA2, 0x09, 0xE5, 0x6D, 0x31, 0xC8, 0x8E, 0x74};
};
inline constexpr TResultsScramble kResultsScramble{};

inline constexpr const char* kDefaultResultsHost = "https://results.glimmerhold.example";

extern std::string gResultsUrlPrefix;
extern std::string gResultsPayloadSuffix;

// Built first at start-up and freed last.
void InitResultsStrings(std::string_view host = kDefaultResultsHost);
void FreeResultsStrings();

// Two check bytes (the byte sum, and the sum of each byte XOR the mask, both mod 256), then the payload;
// each byte chained with the previous plain byte and K and written as three digits. Bytes are unsigned.
void EncodeResultsPayload(std::string_view payload, std::string& out,
                          const TResultsScramble& scramble = kResultsScramble);
