#pragma once
// Screenshots of the headless window for flow tests: a PNG writer (stored deflate blocks, so it needs no
// library) and checks that a screen's clips show in the window where the screen placed them.
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/screen/engine.h"
#include "platform/headless/headless.h"

namespace shot {

namespace detail {

inline uint32_t Crc(const uint8_t* p, size_t n, uint32_t crc = 0xFFFFFFFFu) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

inline void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    Put32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc(out.data() + start, out.size() - start) ^ 0xFFFFFFFFu);
}

}  // namespace detail

// The framebuffer as a 24-bit PNG. False when the file cannot be written.
inline bool WritePng(const std::filesystem::path& path, const headless::Framebuffer& fb) {
    if (fb.width <= 0 || fb.height <= 0) return false;
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(fb.height) * (fb.width * 3 + 1));
    for (int y = 0; y < fb.height; ++y) {
        raw.push_back(0);  // no filter
        const uint8_t* row = &fb.pixels[static_cast<size_t>(y) * fb.width * 3];
        for (int x = 0; x < fb.width; ++x)
            raw.insert(raw.end(), {row[x * 3 + 2], row[x * 3 + 1], row[x * 3]});
    }
    // A zlib stream of stored blocks, then the Adler-32 of the raw bytes.
    std::vector<uint8_t> z = {0x78, 0x01};
    for (size_t at = 0; at < raw.size() || raw.empty();) {
        const size_t n = std::min<size_t>(raw.size() - at, 65535);
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.insert(z.end(), {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(~n),
                           static_cast<uint8_t>(~n >> 8)});
        z.insert(z.end(), raw.begin() + static_cast<ptrdiff_t>(at),
                 raw.begin() + static_cast<ptrdiff_t>(at + n));
        at += n;
        if (raw.empty()) break;
    }
    uint32_t a = 1, b = 0;
    for (const uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    detail::Put32(z, b << 16 | a);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    detail::Put32(ihdr, static_cast<uint32_t>(fb.width));
    detail::Put32(ihdr, static_cast<uint32_t>(fb.height));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8 bits, truecolour
    detail::Chunk(png, "IHDR", ihdr);
    detail::Chunk(png, "IDAT", z);
    detail::Chunk(png, "IEND", {});
    std::filesystem::create_directories(path.parent_path());
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(f);
}

struct Share {
    int counted = 0, matching = 0;
    double Fraction() const { return counted ? static_cast<double>(matching) / counted : 0.0; }
};

// Of the pixels that the clip's own picture paints opaquely and that no clip drawn after it covers, how
// many the window shows exactly as the picture has them. The screen stands at its own place in the window.
inline Share PaintedShare(const OEngine& screen, const OClip& clip) {
    Share s;
    const OBitmap* b = clip.Current();
    if (!b || !b->HasPixels() || !clip.visible) return s;
    const auto& clips = screen.Clips();
    size_t index = clips.size();
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].get() == &clip) index = i;
    if (index == clips.size()) return s;
    const headless::Framebuffer& fb = headless::WindowPixels();
    const int left = static_cast<int>(clip.x + b->drawOffsetX),
              top = static_cast<int>(clip.y + b->drawOffsetY);
    const bool keyed = b->colorKey != -1;
    for (int y = 0; y < b->Height(); ++y)
        for (int x = 0; x < b->Width(); ++x) {
            if (b->Data()->mask ? b->MaskRow(y)[x] + b->drawMode != 0 : b->drawMode != 0) continue;
            const uint32_t want = b->PixelAt(x, y);
            if (keyed && want == static_cast<uint32_t>(b->colorKey)) continue;
            const int sx = left + x, sy = top + y;
            bool covered = false;
            for (size_t j = index + 1; j < clips.size() && !covered; ++j) {
                const OClip& o = *clips[j];
                const OBitmap* ob = o.Current();
                if (!o.visible || !ob) continue;
                const int ox = static_cast<int>(o.x + ob->drawOffsetX),
                          oy = static_cast<int>(o.y + ob->drawOffsetY);
                covered = sx >= ox && sx < ox + ob->Width() && sy >= oy && sy < oy + ob->Height();
            }
            const int wx = screen.x + sx, wy = screen.y + sy;
            if (covered || wx < 0 || wy < 0 || wx >= fb.width || wy >= fb.height) continue;
            ++s.counted;
            if (fb.At(wx, wy) == want) ++s.matching;
        }
    return s;
}

// What the screens below a dialog show at a window point: the first covered screen whose rectangle holds
// it, from its back buffer (the picture it last drew). Nothing when no screen below has a picture there.
inline std::optional<uint32_t> BelowPixel(const OEngine& dialog, int wx, int wy) {
    for (const OEngine* s = dialog.Covered(); s; s = s->Covered()) {
        if (wx < s->x || wy < s->y || wx >= s->x + s->width || wy >= s->y + s->height) continue;
        const OBitmap* back = s->BackBuffer();
        if (!back || !back->HasPixels()) return std::nullopt;
        return back->PixelAt(wx - s->x, wy - s->y);
    }
    return std::nullopt;
}

// Window pixels outside the dialog that still show the screens below it as they drew themselves.
inline Share UncoveredShare(const OEngine& dialog) {
    Share s;
    const headless::Framebuffer& fb = headless::WindowPixels();
    for (int y = 0; y < fb.height; ++y)
        for (int x = 0; x < fb.width; ++x) {
            if (x >= dialog.x && y >= dialog.y && x < dialog.x + dialog.width && y < dialog.y + dialog.height)
                continue;
            const auto below = BelowPixel(dialog, x, y);
            if (!below) continue;
            ++s.counted;
            if (fb.At(x, y) == *below) ++s.matching;
        }
    return s;
}

// The drop shadow: the strips right of and under the frame show the screen below darker in every channel
// that had light.
inline Share ShadowShare(const OEngine& dialog, int frameWidth, int frameHeight, int shadow) {
    Share s;
    const headless::Framebuffer& fb = headless::WindowPixels();
    auto at = [&](int dx, int dy) {
        const int x = dialog.x + dx, y = dialog.y + dy;
        const auto below = BelowPixel(dialog, x, y);
        if (!below || *below == 0) return;
        const uint32_t is = fb.At(x, y);
        ++s.counted;
        bool darker = true;
        for (int sh = 0; sh < 24; sh += 8) {
            const uint32_t w = (*below >> sh) & 0xFF, i = (is >> sh) & 0xFF;
            if (w ? i >= w : i != 0) darker = false;
        }
        if (darker) ++s.matching;
    };
    for (int y = shadow; y < frameHeight + shadow; ++y)
        for (int x = frameWidth; x < frameWidth + shadow; ++x) at(x, y);
    for (int y = frameHeight; y < frameHeight + shadow; ++y)
        for (int x = shadow; x < frameWidth; ++x) at(x, y);
    return s;
}

}  // namespace shot
