// The JPEG loader over arbitrary bytes, into a bitmap that shares its section with a neighbour that must
// come through untouched (the seeds include pictures of the bitmap's own size, which are written in place);
// a refused stream leaves the bitmap itself untouched too.
// The same bytes read from a file (the help pictures' way) give the same result and the same pixels.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/graphics/bitmap.h"
#include "engine/graphics/dib_section.h"
#include "engine/graphics/jpeg.h"

namespace {

// Not the working folder: libFuzzer keeps its corpus paths relative to it.
struct TempFile {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("gh_jpeg_fuzz_" + std::to_string(::getpid()) + ".jpg");
    ~TempFile() {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto section = std::make_shared<DibSection>();
    if (!section->Create(64, 64)) return 0;
    OBitmap target(32, 64, section), neighbour(32, 64, section);
    neighbour.fillColor = 0x5A5A5A;
    neighbour.Fill();
    target.fillColor = 0xA5C3E1;
    target.Fill();
    const bool fromMemory = LoadJpegMemory(target, data, size);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x)
            if (neighbour.PixelAt(x, y) != 0x5A5A5A) std::abort();
    // A refusal, however late in the stream, leaves the target as it was.
    if (!fromMemory) {
        if (target.Width() != 32 || target.Height() != 64 || target.Data()->section != section) std::abort();
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 32; ++x)
                if (target.PixelAt(x, y) != 0xA5C3E1) std::abort();
    }

    static TempFile file;
    std::ofstream(file.path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    OBitmap fromFile;
    if (LoadJpegFile(fromFile, file.path.string()) != fromMemory) std::abort();
    if (fromMemory) {
        if (target.Width() != fromFile.Width() || target.Height() != fromFile.Height()) std::abort();
        for (int y = 0; y < target.Height(); ++y)
            for (int x = 0; x < target.Width(); ++x)
                if (target.PixelAt(x, y) != fromFile.PixelAt(x, y)) std::abort();
    }
    return 0;
}
