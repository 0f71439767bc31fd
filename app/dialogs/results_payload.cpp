/*
 * Holds the results address strings from start-up until they are freed, and encodes a record as
 * decimal digits. Two check bytes go in front, then each byte is XORed with the previous plain
 * byte and a cycling key.
 */
#include "app/dialogs/results_payload.h"

#include <cstdio>
#include <vector>

std::string gResultsUrlPrefix;
std::string gResultsPayloadSuffix;

void InitResultsStrings(std::string_view host) {
    gResultsUrlPrefix = std::string(host) + "/cgi-bin/gameres.pl?g=kzv&e=";
    gResultsPayloadSuffix = "\tkzv\texe";
}

void FreeResultsStrings() {
    gResultsUrlPrefix.clear();
    gResultsUrlPrefix.shrink_to_fit();
    gResultsPayloadSuffix.clear();
    gResultsPayloadSuffix.shrink_to_fit();
}

void EncodeResultsPayload(std::string_view payload, std::string& out, const TResultsScramble& scramble) {
    // Both sums wrap mod 256 through the uint8_t casts; for the payload "AB" (65, 66), c1 is 131.
    uint8_t c1 = 0, c2 = 0;
    for (const char ch : payload) {
        const auto b = static_cast<uint8_t>(ch);
        c1 = static_cast<uint8_t>(c1 + b);
        c2 = static_cast<uint8_t>(c2 + (b ^ scramble.mask));
    }
    std::vector<uint8_t> s;
    s.reserve(payload.size() + 2);
    s.push_back(c1);
    s.push_back(c2);
    for (const char ch : payload) s.push_back(static_cast<uint8_t>(ch));
    out.clear();
    out.reserve(s.size() * 3);
    uint8_t h = scramble.start;
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned v = static_cast<unsigned>(h ^ s[i] ^ scramble.k[i % scramble.k.size()]);
        char digits[4];
        // A byte XOR is at most 255, so "%03u" always writes exactly three digits into the
        // four-byte buffer, and the output is 3 × (payload size + 2) characters.
        std::snprintf(digits, sizeof digits, "%03u", v);
        out += digits;
        h = s[i];
    }
}
