// Reading and writing the game's documents, the file cipher and JPEG decoding.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "engine/cipher/des.h"
#include "engine/cipher/keys.h"
#include "engine/document/config.h"
#include "engine/graphics/bitmap.h"
#include "engine/graphics/jpeg.h"

namespace {

// A state document the shape of the real one (options, score tables, a saved board stored as a string),
// grown with board sections to about 200 KB.
std::string RealisticDocument() {
    // Fixed seeds make every run build the same document, so timings compare across runs.
    std::mt19937 rng(42);
    OConfig board;
    std::vector<int32_t> field(400);
    for (auto& v : field) v = static_cast<int32_t>(rng() % 7);
    board.SetIntArray("xgame.field", field);
    board.SetInt("xgame.size", 11);
    board.SetInt("xgame.turn", 1);
    OConfig doc;
    // The board document's own serialized text becomes one long string value in the outer
    // document.
    doc.SetString("gamestring", board.Serialize());
    doc.SetInt("Game.Options.Sound", 1);
    doc.SetInt("Game.Options.Music", 0);
    doc.SetIntArray("Game.Options.Skins", std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8});
    std::string scores;
    // 120 lines, each a name, a TAB and a score below 500, ending in LF.
    for (int i = 0; i < 120; ++i)
        scores += "Player " + std::to_string(i) + "\t" + std::to_string(rng() % 500) + "\n";
    doc.SetString("Game.Scores.Table", scores);
    // The condition serializes the whole document after each section; the loop stops at the first
    // section that brings it to 200 * 1024 bytes or more. It runs once per benchmark, outside the
    // timed loop.
    for (int s = 0; doc.Serialize().size() < 200 * 1024; ++s) {
        const std::string section = "honeycomb_" + std::to_string(s) + ".";
        for (int k = 0; k < 40; ++k)
            doc.SetInt(section + "key" + std::to_string(k), static_cast<int32_t>(rng()));
        std::vector<int32_t> cells(60);
        for (auto& v : cells) v = static_cast<int32_t>(rng() % 1000);
        doc.SetIntArray(section + "cells", cells);
    }
    return doc.Serialize();
}

// The text is built once; each iteration parses into a fresh OConfig, so nothing carries over
// between iterations.
void BM_ParseDocument(benchmark::State& state) {
    const std::string text = RealisticDocument();
    for (auto _ : state) {
        OConfig doc;
        benchmark::DoNotOptimize(doc.ParseString(text));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseDocument)->Unit(benchmark::kMicrosecond);

// Parsed once outside the loop, so only Serialize is timed.
void BM_SerializeDocument(benchmark::State& state) {
    OConfig doc;
    doc.ParseString(RealisticDocument());
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = doc.Serialize();
        // The document does not change, so the last size stands for every iteration.
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_SerializeDocument)->Unit(benchmark::kMicrosecond);

std::vector<uint8_t> Noise(size_t n) {
    std::mt19937 rng(7);
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = static_cast<uint8_t>(rng());
    return v;
}

void BM_Encipher(benchmark::State& state) {
    const std::vector<uint8_t> plain = Noise(size_t(state.range(0)));
    // The output buffer is sized once, from the plaintext length, outside the timed loop.
    std::vector<uint8_t> out(CipherLength(plain.size()));
    for (auto _ : state) benchmark::DoNotOptimize(DesEncryptBuffer(plain, out, kStateDocumentKey));
    // Throughput counts the plaintext length, state.range(0), not the cipher buffer's size.
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
// Two sizes: 64 KiB and 1 MiB.
BENCHMARK(BM_Encipher)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_Decipher(benchmark::State& state) {
    // The cipher text is made once with the same key, so every iteration deciphers the same input.
    const std::vector<uint8_t> cipher = EncipherBuffer(Noise(size_t(state.range(0))), kStateDocumentKey);
    std::vector<uint8_t> out(cipher.size());
    for (auto _ : state) benchmark::DoNotOptimize(DesDecryptBuffer(cipher, out, kStateDocumentKey));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Decipher)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// A photo-like 800x600 picture: smooth gradients with some grain, quality 85.
void BM_DecodeJpeg800x600(benchmark::State& state) {
    std::mt19937 rng(3);
    std::vector<uint8_t> rgb(800 * 600 * 3);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            // Rows are packed 800 * 3 bytes apart.
            uint8_t* p = &rgb[(size_t(y) * 800 + x) * 3];
            const int grain = int(rng() % 16);
            p[0] = uint8_t(x * 255 / 800 + grain / 2);
            p[1] = uint8_t(y * 255 / 600 + grain / 3);
            p[2] = uint8_t((x + y) / 6 + grain);
        }
    std::vector<uint8_t> jpeg;
    // Encoding happens once before the loop; if it fails, the run is skipped instead of timing
    // decodes of nothing.
    if (!EncodeJpeg(rgb.data(), 800, 600, 3, 85, jpeg)) {
        state.SkipWithError("encoding failed");
        return;
    }
    // The target bitmap is created once, at the picture's size, outside the timed loop.
    OBitmap bmp(800, 600);
    for (auto _ : state) benchmark::DoNotOptimize(LoadJpegMemory(bmp, jpeg.data(), jpeg.size()));
    // The compressed size is reported so decode times can be read against it.
    state.counters["jpeg_bytes"] = double(jpeg.size());
}
BENCHMARK(BM_DecodeJpeg800x600)->Unit(benchmark::kMillisecond);

}  // namespace
