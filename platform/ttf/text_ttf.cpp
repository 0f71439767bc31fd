// Text through SDL2_ttf with faces resolved by fontconfig (so "Arial" and "Times New Roman" come out as their
// metric-compatible Liberation faces). Shared by the sdl and headless back ends.
#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/shell.h"
#include "platform/text.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GH_LEAK_CHECKED 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define GH_LEAK_CHECKED 1
#endif
#ifdef GH_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {
namespace {

// Fontconfig's start-up loads its configuration once and holds it through offsets that a leak check cannot
// follow (it is freed at FcFini): those blocks are left out of the checks, so that a check in the middle of a
// run (the fuzzers') neither takes them for lost nor needs whole allocation stacks to tell them apart. A
// pattern or match of ours that is never destroyed still counts as a leak.
bool StartFontconfig() {
#ifdef GH_LEAK_CHECKED
    const __lsan::ScopedDisabler startUp;
#endif
    return FcInit();
}

struct FontKey {
    std::string face;
    int px;
    bool bold, italic, underline;
    auto operator<=>(const FontKey&) const = default;
};

// One open face with its rendered glyphs: text is measured and drawn glyph by glyph so that a width is the
// plain sum of advances and a glyph always looks the same wherever it lands.
struct Glyph {
    bool ready = false;
    int advance = 0;
    int w = 0, h = 0;
    std::vector<uint8_t> alpha;
};

// The rendered glyphs of every font together: past this they are all dropped and made again as they are
// needed, so a text stepping through every size and style cannot pile up gigabytes. The game's own screens
// need well under a megabyte.
constexpr size_t kMaxGlyphBytes = size_t{64} << 20;
size_t gGlyphBytes = 0;
void DropAllGlyphs();

struct Font {
    TTF_Font* ttf = nullptr;
    int height = 0;
    std::array<Glyph, 256> glyphs;

    ~Font() {
        if (ttf) TTF_CloseFont(ttf);
    }

    const Glyph& Get(unsigned char c) {
        Glyph& g = glyphs[c];
        if (g.ready) return g;
        g.ready = true;
        const uint32_t cp = Cp1252CodePoint(c);
        int minx, maxx, miny, maxy, adv = 0;
        if (TTF_GlyphMetrics32(ttf, cp, &minx, &maxx, &miny, &maxy, &adv) == 0) g.advance = adv;
        if (cp == ' ' || cp == 0) return g;
        SDL_Surface* s = TTF_RenderGlyph32_Blended(ttf, cp, SDL_Color{255, 255, 255, 255});
        if (!s) return g;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        if (!argb) return g;
        const size_t bytes = static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h);
        if (gGlyphBytes + bytes > kMaxGlyphBytes) {
            DropAllGlyphs();
            g.ready = true;
            g.advance = adv;
        }
        gGlyphBytes += bytes;
        SDL_LockSurface(argb);
        g.w = argb->w, g.h = argb->h;
        g.alpha.resize(static_cast<size_t>(g.w) * g.h);
        for (int y = 0; y < g.h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                                static_cast<ptrdiff_t>(y) * argb->pitch);
            for (int x = 0; x < g.w; ++x) g.alpha[static_cast<size_t>(y) * g.w + x] = row[x] >> 24;
        }
        SDL_UnlockSurface(argb);
        SDL_FreeSurface(argb);
        return g;
    }
};

class FontCache {
  public:
    ~FontCache() {
        fonts_.clear();
        if (ready_) TTF_Quit();
        if (fcReady_) FcFini();
    }

    Font* Get(const FontDesc& desc) {
        if (!ready_) {
            if (TTF_Init() != 0) return nullptr;
            ready_ = true;
        }
        FontKey key{desc.face, FontPixelHeight(desc.sizePt), desc.bold, desc.italic, desc.underline};
        auto it = fonts_.find(key);
        if (it != fonts_.end()) return it->second.get();
        if (!fcReady_) fcReady_ = StartFontconfig();
        std::unique_ptr<Font> f;
        if (TTF_Font* ttf = Open(key)) {
            f = std::make_unique<Font>();
            f->ttf = ttf;
            f->height = TTF_FontHeight(ttf);
        }
        Font* raw = f.get();
        fonts_.emplace(key, std::move(f));
        return raw;
    }

  private:
    TTF_Font* Open(const FontKey& key) {
        if (key.px <= 0 || key.px > 1000) return nullptr;
        bool fileIsBold = false;
        // Fontconfig matches any face to some file while it knows one at all: no file means no fonts.
        const std::string path = fcReady_ ? Resolve(key, fileIsBold) : std::string();
        if (path.empty()) {
            ReportNoFonts();
            return nullptr;
        }
        TTF_Font* f = TTF_OpenFont(path.c_str(), key.px);
        if (!f) return nullptr;
        TTF_SetFontKerning(f, 0);
        TTF_SetFontHinting(f, TTF_HINTING_NORMAL);
        int style = TTF_STYLE_NORMAL;
        if (key.bold && !fileIsBold) style |= TTF_STYLE_BOLD;
        TTF_SetFontStyle(f, style);
        return f;
    }

    // Every text the game writes at run time (names, scores, the name field) stays blank without fonts:
    // said once, and the game plays on.
    void ReportNoFonts() {
        if (noFontsReported_) return;
        noFontsReported_ = true;
        ShowMessageBox("No fonts were found: names, scores and typed text cannot be shown.", "Warning");
    }

    static std::string Resolve(const FontKey& key, bool& fileIsBold) {
        FcPattern* pat = FcPatternCreate();
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(key.face.c_str()));
        FcPatternAddInteger(pat, FC_WEIGHT, key.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pat, FC_SLANT, key.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result;
        FcPattern* match = FcFontMatch(nullptr, pat, &result);
        std::string path;
        if (match) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
                path = reinterpret_cast<char*>(file);
            int weight = 0;
            if (FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch)
                fileIsBold = weight >= FC_WEIGHT_DEMIBOLD;
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
        return path;
    }

  public:
    void DropGlyphs() {
        for (auto& [key, font] : fonts_)
            if (font) font->glyphs = {};
        gGlyphBytes = 0;
    }

  private:
    bool ready_ = false;
    bool fcReady_ = false;
    bool noFontsReported_ = false;
    std::map<FontKey, std::unique_ptr<Font>> fonts_;
};

FontCache& Cache() {
    static FontCache cache;
    return cache;
}

void DropAllGlyphs() {
    Cache().DropGlyphs();
}

// What is measured and drawn: up to the first zero byte, and no more than kMaxTextLetters letters.
std::string_view Drawable(std::string_view text) {
    text = text.substr(0, std::min(text.find('\0'), kMaxTextLetters));
    return text;
}

}  // namespace

bool MeasureText(const FontDesc& font, std::string_view text, int& width, int& height) {
    Font* f = Cache().Get(font);
    if (!f) return false;
    int64_t w = 0;
    for (unsigned char c : Drawable(text)) w += f->Get(c).advance;
    width = static_cast<int>(std::clamp<int64_t>(w, 0, std::numeric_limits<int>::max()));
    height = f->height;
    return true;
}

bool DrawText(const FontDesc& font, uint32_t color, uint32_t background, std::string_view text,
              const TextTarget& t, int x, int y) {
    Font* f = Cache().Get(font);
    if (!f || !t.bits) return false;
    text = Drawable(text);
    int width = 0, height = 0;
    MeasureText(font, text, width, height);

    // View row g is memory row viewHeight - g. Everything is cut to the view rows and columns the target
    // has before any pixel is walked, so text far off the canvas costs nothing.
    const int64_t top = int64_t{t.viewHeight} - t.rows + 1, bottom = int64_t{t.viewHeight} + 1;
    struct Span {
        int64_t from, to;  // view coordinates, to exclusive
    };
    auto cut = [](int64_t from, int64_t to, int64_t lo, int64_t hi) {
        return Span{std::max(from, lo), std::min(to, hi)};
    };
    auto pixel = [&](int64_t px, int64_t py) {
        return t.bits + static_cast<ptrdiff_t>(t.viewHeight - py) * t.stride + static_cast<ptrdiff_t>(px) * 3;
    };
    const uint8_t bg[3] = {static_cast<uint8_t>(background), static_cast<uint8_t>(background >> 8),
                           static_cast<uint8_t>(background >> 16)};
    const uint8_t fg[3] = {static_cast<uint8_t>(color), static_cast<uint8_t>(color >> 8),
                           static_cast<uint8_t>(color >> 16)};
    // Blends ink into the part of the w x h box at (bx, by) that lies on the target; alpha(i, j) per pixel.
    auto blend = [&](int64_t bx, int64_t by, int64_t w, int64_t h, auto alpha) {
        const Span cols = cut(bx, bx + w, 0, t.columns), rows = cut(by, by + h, top, bottom);
        for (int64_t py = rows.from; py < rows.to; ++py)
            for (int64_t px = cols.from; px < cols.to; ++px) {
                const int a = alpha(px - bx, py - by);
                if (a <= 0) continue;
                uint8_t* p = pixel(px, py);
                for (int c = 0; c < 3; ++c)
                    p[c] = static_cast<uint8_t>((fg[c] * a + p[c] * (255 - a) + 127) / 255);
            }
    };

    const Span cols = cut(x, int64_t{x} + width, 0, t.columns),
               rows = cut(y, int64_t{y} + height, top, bottom);
    for (int64_t py = rows.from; py < rows.to; ++py)
        for (int64_t px = cols.from; px < cols.to; ++px) {
            uint8_t* p = pixel(px, py);
            p[0] = bg[0], p[1] = bg[1], p[2] = bg[2];
        }

    int64_t pen = x;
    for (unsigned char c : text) {
        if (pen >= t.columns) break;
        const Glyph& g = f->Get(c);
        if (pen + g.w > 0)
            blend(pen, y, g.w, g.h,
                  [&g](int64_t gx, int64_t gy) { return g.alpha[static_cast<size_t>(gy * g.w + gx)]; });
        pen += g.advance;
    }
    if (font.underline && width > 0) {
        // One line a little below the baseline, as thick as the face suggests.
        const int thick = std::max(1, f->height / 16);
        const int under = std::min(TTF_FontAscent(f->ttf) + std::max(1, f->height / 12), height - thick);
        blend(x, int64_t{y} + under, width, thick, [](int64_t, int64_t) { return 255; });
    }
    return true;
}

}  // namespace platform
