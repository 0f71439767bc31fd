// Text through SDL2_ttf with faces resolved by fontconfig (so "Arial" and "Times New Roman" come out as their
// metric-compatible Liberation faces). Shared by the sdl and headless back ends.
#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/text.h"
#include "platform/ttf/codepage.h"

namespace platform {
namespace {

struct FontKey {
    std::string face;
    int px;
    bool bold, italic, underline;
    auto operator<=>(const FontKey&) const = default;
};

struct FontCloser {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

class FontCache {
public:
    ~FontCache() {
        fonts_.clear();
        if (ready_) TTF_Quit();
    }

    TTF_Font* Get(const FontDesc& desc) {
        if (!ready_) {
            if (TTF_Init() != 0) return nullptr;
            ready_ = true;
        }
        FontKey key{desc.face, FontPixelHeight(desc.sizePt), desc.bold, desc.italic, desc.underline};
        auto it = fonts_.find(key);
        if (it != fonts_.end()) return it->second.get();
        TTF_Font* f = Open(key);
        fonts_.emplace(key, std::unique_ptr<TTF_Font, FontCloser>(f));
        return f;
    }

private:
    static TTF_Font* Open(const FontKey& key) {
        if (key.px <= 0 || key.px > 1000) return nullptr;
        bool fileIsBold = false;
        std::string path = Resolve(key, fileIsBold);
        if (path.empty()) return nullptr;
        TTF_Font* f = TTF_OpenFont(path.c_str(), key.px);
        if (!f) return nullptr;
        TTF_SetFontKerning(f, 0);
        TTF_SetFontHinting(f, TTF_HINTING_NORMAL);
        int style = TTF_STYLE_NORMAL;
        if (key.bold && !fileIsBold) style |= TTF_STYLE_BOLD;
        if (key.underline) style |= TTF_STYLE_UNDERLINE;
        TTF_SetFontStyle(f, style);
        return f;
    }

    static std::string Resolve(const FontKey& key, bool& fileIsBold) {
        if (!FcInit()) return {};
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
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<char*>(file);
            int weight = 0;
            if (FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch)
                fileIsBold = weight >= FC_WEIGHT_DEMIBOLD;
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
        return path;
    }

    bool ready_ = false;
    std::map<FontKey, std::unique_ptr<TTF_Font, FontCloser>> fonts_;
};

FontCache& Cache() {
    static FontCache cache;
    return cache;
}

}  // namespace

int FontPixelHeight(int sizePt) {
    const long long n = static_cast<long long>(sizePt) * 96;
    const long long q = (std::llabs(n) + 36) / 72;
    return static_cast<int>(n < 0 ? -q : q);
}

bool MeasureText(const FontDesc& font, std::string_view text, int& width, int& height) {
    TTF_Font* f = Cache().Get(font);
    if (!f) return false;
    int w = 0, h = TTF_FontHeight(f);
    const std::string utf8 = Cp1252ToUtf8(text);
    if (!utf8.empty() && TTF_SizeUTF8(f, utf8.c_str(), &w, nullptr) != 0) return false;
    width = w;
    height = h;
    return true;
}

bool DrawText(const FontDesc& font, uint32_t color, uint32_t background, std::string_view text,
              const TextTarget& t, int x, int y) {
    TTF_Font* f = Cache().Get(font);
    if (!f || !t.bits) return false;
    const std::string utf8 = Cp1252ToUtf8(text);
    int w = 0, h = TTF_FontHeight(f);
    if (!utf8.empty() && TTF_SizeUTF8(f, utf8.c_str(), &w, nullptr) != 0) return false;

    // View row g is memory row viewHeight - g; only rows and columns inside the target are touched.
    auto put = [&](int px, int py, uint8_t b, uint8_t g, uint8_t r, int alpha) {
        if (px < 0 || px >= t.columns) return;
        const int mem = t.viewHeight - py;
        if (mem < 0 || mem >= t.rows) return;
        uint8_t* p = t.bits + static_cast<ptrdiff_t>(mem) * t.stride + static_cast<ptrdiff_t>(px) * 3;
        if (alpha >= 255) {
            p[0] = b, p[1] = g, p[2] = r;
        } else if (alpha > 0) {
            p[0] = static_cast<uint8_t>((b * alpha + p[0] * (255 - alpha) + 127) / 255);
            p[1] = static_cast<uint8_t>((g * alpha + p[1] * (255 - alpha) + 127) / 255);
            p[2] = static_cast<uint8_t>((r * alpha + p[2] * (255 - alpha) + 127) / 255);
        }
    };

    const uint8_t bgB = background & 0xFF, bgG = (background >> 8) & 0xFF, bgR = (background >> 16) & 0xFF;
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) put(x + xx, y + yy, bgB, bgG, bgR, 255);
    if (utf8.empty()) return true;

    const SDL_Color fg{static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8), static_cast<Uint8>(color),
                       255};
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), fg);
    if (!s) return false;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!argb) return false;
    SDL_LockSurface(argb);
    for (int yy = 0; yy < argb->h; ++yy) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                            static_cast<ptrdiff_t>(yy) * argb->pitch);
        for (int xx = 0; xx < argb->w; ++xx) {
            const uint32_t v = row[xx];
            put(x + xx, y + yy, v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, static_cast<int>(v >> 24));
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return true;
}

}  // namespace platform
