// Rich-text markup: any bytes at any canvas width and mode must lay out without hanging or faulting, never
// leave a line without words, and draw and scroll at any position. Text is measured and drawn with the
// real fonts, and pictures named in the markup are read from the generated game data.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/clip/clip_testing.h"
#include "toolkit/scroll_text.h"
#include "toolkit/text_renderer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    static const std::filesystem::path folder = [] {
        const char* env = std::getenv("GH_FUZZ_DATA");
        return std::filesystem::path(env ? env : GH_DATA_DIR);
    }();
    static const auto wide = cliptest::Solid(60, 30, 0x00FF00);
    static const auto narrow = cliptest::Solid(7, 50, 0x0000FF);
    const int width = static_cast<int8_t>(data[0]) * 4;
    const int mode = data[1] % 6;
    const bool append = data[2] & 1;
    const std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);

    AScrollText t(nullptr, 0, 0, width, 48, std::string_view(), mode, true, 0xFFFFFF, &SystemTextRenderer());
    t.dataFolder = folder;
    t.AddPicture("w", wide.get());
    t.AddPicture("n", narrow.get());
    t.SetText(text, mode, false);
    if (append) t.SetText(text, (mode + 1) % 6, true);
    for (const auto& line : t.Lines())
        if (line->words.empty() || line->height < 0) std::abort();
    const int n = static_cast<int>(t.Lines().size());
    for (int p : {n - 1, -3}) t.Render(p, false);
    const int h = t.GetTextHeight();
    for (int p : {5, h / 2, h + 10}) t.Render(p, true);
    for (int p : {0, n / 2, n, -1}) t.CountLinesFitting(p);
    return 0;
}
