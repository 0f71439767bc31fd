// The JPEG loader over arbitrary bytes, into a bitmap that shares its section with a neighbour that must
// come through untouched.
#include <cstdint>
#include <cstdlib>

#include "engine/graphics/bitmap.h"
#include "engine/graphics/dib_section.h"
#include "engine/graphics/jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto section = std::make_shared<DibSection>();
    if (!section->Create(64, 64)) return 0;
    OBitmap target(32, 64, section), neighbour(32, 64, section);
    neighbour.fillColor = 0x5A5A5A;
    neighbour.Fill();
    LoadJpegMemory(target, data, size);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x)
            if (neighbour.PixelAt(x, y) != 0x5A5A5A) std::abort();
    return 0;
}
