// Writes a seed corpus for the clip file fuzzer: one file of each record kind and shape.
#include <cstdio>
#include <string>

#include "engine/clip/fake_jpeg_codec.h"
#include "tools/cliplib/clip_writer.h"

using cliplib::ClipWriter;

// Writes three seed files into the directory named by the first argument. It returns 2 when no
// directory is given, 1 if any seed failed to write, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s corpus-dir\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    int n = 0;
    // Names the files in the order they are written (seed0.clp, seed1.clp, seed2.clp), so running
    // it again over the same directory overwrites the earlier seeds.
    auto put = [&](const ClipWriter& w) { return w.WriteFile(dir + "/seed" + std::to_string(n++) + ".clp"); };
    bool ok = true;
    {
        ClipWriter w;
        w.AddSolid(3, 2, 0x112233);
        w.AddSolid(1, 4, 0x445566);
        // Combines results with &= so that one failed write still lets the later seeds be written.
        ok &= put(w);
    }
    {
        ClipWriter w;
        w.AddRawMasked(2, 2, std::vector<uint8_t>(12, 7), {0, 255, 1, 2});
        const auto plain = fakejpeg::Jpeg(3, 3, 0xABCDEF);
        // The block records the plain JPEG's length but carries the enciphered bytes.
        w.AddJpeg(3, 3, static_cast<uint32_t>(plain.size()), fakejpeg::Encipher(plain));
        w.AddJpeg(3, 3, static_cast<uint32_t>(plain.size()), fakejpeg::Encipher(plain),
                  std::vector<uint8_t>(9, 3));
        w.AddAnimation() = {{1, 2, 0, -1, 0, 0, 0}, {0, 0, 1, 0x00FF00, 3, 0, 1}};
        w.AddAnimation() = {{0, 0, 2, -2, 4, 1, 1000}, {0, 0, 0, 0x1000000, 5, 1, 2}, {0, 0, 1, -1, 2, 0, 0}};
        ok &= put(w);
    }
    {
        ClipWriter w;
        w.AddSolid(4, 4, 1);
        w.AddAnimation() = {{0, 0, 0, -1, 1, 0, 0}, {0, 0, 0, -1, 0, 0, 0}};
        w.SetNoSharedSection();
        ok &= put(w);
    }
    return ok ? 0 : 1;
}
