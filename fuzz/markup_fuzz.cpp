// Rich-text markup: any bytes at any canvas width and mode must lay out without hanging or faulting, never
// leave a line without words, and draw and scroll at any position. Text is measured and drawn with the
// real fonts. Pictures named in the markup are read from a folder of the fuzzer's own: the generated game
// data's clip folder (GH_FUZZ_DATA overrides where it is) and JPEG pictures of every layout under "pic/".
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/clip/clip_testing.h"
#include "engine/graphics/jpeg.h"
#include "toolkit/scroll_text.h"
#include "toolkit/text_renderer.h"

namespace {

namespace fs = std::filesystem;

// Not the working folder: libFuzzer keeps its corpus paths relative to it.
struct Folder {
    fs::path path = fs::temp_directory_path() / ("gh_markup_fuzz_" + std::to_string(::getpid()));
    Folder() {
        const char* env = std::getenv("GH_FUZZ_DATA");
        fs::create_directories(path / "pic");
        std::error_code ec;
        fs::create_directory_symlink(fs::absolute(fs::path(env ? env : GH_DATA_DIR) / "clp"), path / "clp",
                                     ec);
        std::vector<uint8_t> pixels(48 * 40 * 4);
        for (size_t p = 0; p < pixels.size(); ++p) pixels[p] = static_cast<uint8_t>(p * 29);
        const struct {
            const char* name;
            int components;
            JpegScans scans;
        } pictures[] = {{"shared.jpg", 3, JpegScans::Sequential},
                        {"progressive.jpg", 3, JpegScans::Progressive},
                        {"grey.jpg", 1, JpegScans::Sequential},
                        {"cmyk.jpg", 4, JpegScans::Sequential},
                        {"too-many-scans.jpg", 3, JpegScans::TooMany}};
        for (const auto& p : pictures) {
            std::vector<uint8_t> out;
            if (!EncodeJpeg(pixels.data(), 48, 40, p.components, 80, out, p.scans)) std::abort();
            std::ofstream(path / "pic" / p.name, std::ios::binary)
                .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
        }
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    static const Folder folder;
    static const auto wide = cliptest::Solid(60, 30, 0x00FF00);
    static const auto narrow = cliptest::Solid(7, 50, 0x0000FF);
    const int width = static_cast<int8_t>(data[0]) * 4;
    const int mode = data[1] % 6;
    const bool append = data[2] & 1;
    const std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);

    AScrollText t(nullptr, 0, 0, width, 48, std::string_view(), mode, true, 0xFFFFFF, &SystemTextRenderer());
    t.dataFolder = folder.path;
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
