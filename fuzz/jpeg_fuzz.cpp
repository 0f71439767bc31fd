// The JPEG loader over arbitrary bytes, into a bitmap that shares its section with a neighbour that must
// come through untouched (the seeds include pictures of the bitmap's own size, which are written in place);
// a refused stream leaves the bitmap itself untouched too.
// The same bytes read from a file (the help pictures' way) give the same result and the same pixels.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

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

// Every row of the bitmap holds the colour. Rows, not pixels: a pixel at a time costs more than the decode.
bool FilledWith(const OBitmap& b, uint32_t rgb) {
    if (!b.HasPixels()) return false;
    const size_t n = static_cast<size_t>(b.Width()) * 3;
    std::vector<uint8_t> row(n);
    for (size_t i = 0; i < n; i += 3)
        row[i] = static_cast<uint8_t>(rgb), row[i + 1] = static_cast<uint8_t>(rgb >> 8),
        row[i + 2] = static_cast<uint8_t>(rgb >> 16);
    for (int y = 0; y < b.Height(); ++y)
        if (std::memcmp(b.Row(y), row.data(), n) != 0) return false;
    return true;
}

bool SamePixels(const OBitmap& a, const OBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.HasPixels() != b.HasPixels()) return false;
    if (!a.HasPixels()) return true;
    const size_t n = static_cast<size_t>(a.Width()) * 3;
    for (int y = 0; y < a.Height(); ++y)
        if (std::memcmp(a.Row(y), b.Row(y), n) != 0) return false;
    return true;
}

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
    if (neighbour.Width() != 32 || neighbour.Height() != 64 || !FilledWith(neighbour, 0x5A5A5A)) std::abort();
    // A refusal, however late in the stream, leaves the target as it was.
    if (!fromMemory) {
        if (target.Width() != 32 || target.Height() != 64 || target.Data()->section != section) std::abort();
        if (!FilledWith(target, 0xA5C3E1)) std::abort();
    }

    static TempFile file;
    std::ofstream(file.path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    OBitmap fromFile;
    if (LoadJpegFile(fromFile, file.path.string()) != fromMemory) std::abort();
    if (fromMemory && !SamePixels(target, fromFile)) std::abort();
    return 0;
}
