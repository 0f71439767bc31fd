#pragma once
// JPEG streams for tests of what decoding may cost: encoder-written streams whose frame header is made to
// declare another size than the one they were written at.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/graphics/jpeg.h"

namespace jpegtest {

// Sets the size the stream's frame header (any start-of-frame marker) declares; false without one.
inline bool DeclareSize(std::vector<uint8_t>& jpeg, int w, int h) {
    for (size_t i = 0; i + 9 < jpeg.size(); ++i) {
        const uint8_t m = jpeg[i + 1];
        if (jpeg[i] != 0xFF || m < 0xC0 || m > 0xCF || m == 0xC4 || m == 0xC8 || m == 0xCC) continue;
        jpeg[i + 5] = static_cast<uint8_t>(h >> 8);
        jpeg[i + 6] = static_cast<uint8_t>(h);
        jpeg[i + 7] = static_cast<uint8_t>(w >> 8);
        jpeg[i + 8] = static_cast<uint8_t>(w);
        return true;
    }
    return false;
}

// A flat grey (1 component) or colour (3) progressive picture of side x side with `scans` scans (up to
// 694): one of every DC coefficient, then scans of single coefficients of the first component, each
// coefficient from bit 10 down (a first scan, then a refinement scan for each lower bit) until there are
// as many. A flat picture's scans of one kind hold the same bytes whatever coefficient and bits they name,
// so the encoder writes one scan of each kind and the rest are copies with theirs set: the whole script
// would take the encoder as long at this size as it takes the decoder. Empty if the encoder fails.
inline std::vector<uint8_t> ManyScans(int side, int components, int scans, bool arithmetic) {
    std::vector<uint8_t> out;
    const std::vector<uint8_t> flat(static_cast<size_t>(side) * side * components, 0x80);
    JpegEncoding how;
    how.scans = JpegScans::Many;
    how.scanCount = 3;  // every DC coefficient; a first scan of coefficient 1 from bit 1; its refinement
    how.arithmetic = arithmetic;
    std::vector<uint8_t> jpeg;
    if (scans < 3 || scans > 694 || !EncodeJpeg(flat.data(), side, side, components, 75, jpeg, how))
        return out;
    // The marker segments up to each scan's header and data: everything before the first scan's header
    // goes with it.
    std::vector<std::vector<uint8_t>> groups;
    std::vector<uint8_t> group;
    size_t i = 0;
    while (i + 4 <= jpeg.size()) {
        if (jpeg[i] != 0xFF) return out;
        const uint8_t marker = jpeg[i + 1];
        if (marker == 0xD8) {
            group.insert(group.end(), jpeg.begin() + i, jpeg.begin() + i + 2);
            i += 2;
            continue;
        }
        if (marker == 0xD9) break;
        size_t end = i + 2 + (size_t{jpeg[i + 2]} << 8 | jpeg[i + 3]);
        if (marker == 0xDA)
            while (end + 1 < jpeg.size() && !(jpeg[end] == 0xFF && jpeg[end + 1] != 0 &&
                                              (jpeg[end + 1] < 0xD0 || jpeg[end + 1] > 0xD7)))
                ++end;
        if (end > jpeg.size()) return out;
        group.insert(group.end(), jpeg.begin() + i, jpeg.begin() + end);
        if (marker == 0xDA) groups.push_back(std::move(group)), group.clear();
        i = end;
    }
    if (groups.size() != 3) return out;
    // The scan header's spectral selection and bit positions, behind its components.
    auto copy = [&](const std::vector<uint8_t>& g, int k, int ah, int al) {
        size_t sos = g.size();
        for (size_t j = 0; j + 1 < g.size(); ++j)
            if (g[j] == 0xFF && g[j + 1] == 0xDA) {
                sos = j;
                break;
            }
        const size_t at = sos + 5 + 2 * size_t{g[sos + 4]};
        out.insert(out.end(), g.begin(), g.end());
        uint8_t* header = out.data() + (out.size() - g.size()) + at;
        header[0] = header[1] = static_cast<uint8_t>(k);
        header[2] = static_cast<uint8_t>(ah << 4 | al);
    };
    out = groups[0];
    int left = scans - 1;
    for (int k = 1; k < 64 && left > 0; ++k) {
        const int n = left < 11 ? left : 11;
        copy(groups[1], k, 0, n - 1);
        for (int bit = n - 1; bit >= 1; --bit) copy(groups[2], k, bit, bit - 1);
        left -= n;
    }
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

}  // namespace jpegtest
