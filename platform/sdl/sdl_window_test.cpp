// The SDL window's present on a real X server: what the engine blits reaches the window's surface with every
// channel in its place.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/window.h"

namespace {

// A block whose three channels all differ and change across it, drawn through the engine's interface, is on
// the window's surface pixel for pixel where it was put (an area of the size the idle screen sends, and a
// whole-window one).
TEST(SdlWindow, ABlitReachesTheSurfaceChannelForChannel) {
    auto window = platform::MakeWindow();
    ASSERT_TRUE(window->Create("present", "present", 320, 240, 0x000000));
    window->SetGeometry(0, 0, 320, 240);
    struct Case {
        int w, h, x, y;
    };
    for (const Case c : {Case{36, 36, 10, 23}, Case{320, 240, 0, 0}, Case{1, 1, 319, 239}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.x << "," << c.y);
        // Memory row 0 is the bottom row, as in the engine's bitmaps.
        const int stride = c.w * 3 + 1;
        std::vector<uint8_t> bits(static_cast<size_t>(stride) * c.h);
        const auto colour = [&](int px, int py) {
            return uint32_t(px * 7 + py) % 256 << 16 | uint32_t(py * 5 + 3) % 256 << 8 |
                   uint32_t(px + py * 3) % 256;
        };
        for (int py = 0; py < c.h; ++py)
            for (int px = 0; px < c.w; ++px) {
                uint8_t* p = &bits[static_cast<size_t>(c.h - 1 - py) * stride + px * 3];
                const uint32_t rgb = colour(px, py);
                p[0] = rgb & 0xFF, p[1] = rgb >> 8 & 0xFF, p[2] = rgb >> 16 & 0xFF;
            }
        window->Blit({bits.data(), stride, c.h, c.w}, 0, c.h - 1, c.w, c.h, c.x, c.y);
        window->Flush();
        SDL_Window* sdl = SDL_GetWindowFromID(1);
        ASSERT_NE(sdl, nullptr);
        SDL_Surface* s = SDL_GetWindowSurface(sdl);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->format->BytesPerPixel, 4);
        int wrong = 0;
        for (int py = 0; py < c.h; ++py)
            for (int px = 0; px < c.w; ++px) {
                const uint32_t got = static_cast<const uint32_t*>(
                    s->pixels)[static_cast<size_t>(c.y + py) * (s->pitch / 4) + c.x + px];
                Uint8 r = 0, g = 0, b = 0;
                SDL_GetRGB(got, s->format, &r, &g, &b);
                const uint32_t rgb = colour(px, py);
                if (r != (rgb >> 16) || g != (rgb >> 8 & 0xFF) || b != (rgb & 0xFF)) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
    window->Destroy();
}

}  // namespace
