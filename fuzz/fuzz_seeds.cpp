// Writes the seed corpora of the fuzzers from the generated game data: fuzz_seeds <data-dir> <out-dir>.
// Each target gets <out-dir>/<name>/ (name: the target without "_fuzz"), in the form its input takes.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/scores_table.h"
#include "engine/cipher/enciphered_file.h"
#include "engine/cipher/keys.h"
#include "engine/clip/clip.h"
#include "engine/clip/clip_codec.h"
#include "engine/clip/clip_writer.h"
#include "engine/clip/fake_jpeg_codec.h"
#include "engine/document/config.h"
#include "engine/graphics/jpeg.h"

namespace fs = std::filesystem;
using clipfile::ClipWriter;

namespace {

// Clip files and JPEG streams above this are left out: big seeds slow every execution down.
constexpr uintmax_t kMaxSeedBytes = 64 * 1024;

bool Write(const fs::path& path, const void* data, size_t size) {
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}
bool Write(const fs::path& path, std::string_view text) {
    return Write(path, text.data(), text.size());
}
bool Write(const fs::path& path, const std::vector<uint8_t>& bytes) {
    return Write(path, bytes.data(), bytes.size());
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// One file of each record kind and shape, its JPEG blocks under the clip fuzzer's stand-in cipher.
bool ClipShapes(const fs::path& dir) {
    int n = 0;
    auto put = [&](const ClipWriter& w) {
        return w.WriteFile((dir / ("shape" + std::to_string(n++) + ".clp")).string());
    };
    bool ok = true;
    {
        ClipWriter w;
        w.AddSolid(3, 2, 0x112233);
        w.AddSolid(1, 4, 0x445566);
        ok &= put(w);
    }
    {
        ClipWriter w;
        w.AddRawMasked(2, 2, std::vector<uint8_t>(12, 7), {0, 255, 1, 2});
        std::vector<uint8_t> plain;
        ok &= EncodeJpeg(std::vector<uint8_t>(27, 0xAB).data(), 3, 3, 3, 75, plain);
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
    return ok;
}

// The small clip files of the game as they are, and the JPEG streams inside all of them (caught on their
// way from the cipher to the decoder), a few of each size class.
bool GameClips(const fs::path& data, const fs::path& clipDir, const fs::path& jpegDir) {
    std::map<size_t, std::vector<uint8_t>> streams;  // by size: one per size is plenty
    const ClipJpegCodec real = DefaultClipJpegCodec();
    ClipJpegCodec catching = real;
    catching.decode = [&](OBitmap& bitmap, const uint8_t* jpeg, size_t n) {
        if (n <= kMaxSeedBytes) streams.emplace(n, std::vector<uint8_t>(jpeg, jpeg + n));
        return real.decode(bitmap, jpeg, n);
    };
    SetClipJpegCodec(catching);
    int clips = 0;
    bool ok = true;
    for (const auto& entry : fs::recursive_directory_iterator(data / "clp")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".clp") continue;
        OClip clip;
        if (!clip.LoadFromFile(entry.path().string().c_str())) {
            std::fprintf(stderr, "fuzz_seeds: %s does not load\n", entry.path().c_str());
            ok = false;
        }
        if (entry.file_size() <= kMaxSeedBytes)
            ok &= Write(clipDir / ("game" + std::to_string(clips++) + ".clp"), Read(entry.path()));
    }
    SetClipJpegCodec(real);
    // Eight streams spread over the sizes found.
    const size_t step = std::max<size_t>(1, streams.size() / 8);
    size_t i = 0;
    int written = 0;
    for (const auto& [size, bytes] : streams)
        if (i++ % step == 0) ok &= Write(jpegDir / ("game" + std::to_string(written++) + ".jpg"), bytes);
    // A greyscale picture and one whose sides are not a multiple of the block size.
    std::vector<uint8_t> pixels(13 * 7 * 3);
    for (size_t p = 0; p < pixels.size(); ++p) pixels[p] = static_cast<uint8_t>(p * 37);
    std::vector<uint8_t> out;
    ok &= EncodeJpeg(pixels.data(), 13, 7, 3, 75, out) && Write(jpegDir / "odd.jpg", out);
    ok &= EncodeJpeg(pixels.data(), 9, 7, 1, 50, out) && Write(jpegDir / "grey.jpg", out);
    if (clips == 0 || written == 0) {
        std::fprintf(stderr, "fuzz_seeds: no clip files or JPEG streams under %s\n", data.c_str());
        return false;
    }
    return ok;
}

std::string Decoded(const fs::path& path, const DesKey& key) {
    std::string text;
    if (!LoadEncryptedFile(path, text, key))
        std::fprintf(stderr, "fuzz_seeds: %s does not decipher\n", path.c_str());
    return text;
}

std::string ScoresText() {
    TScoresTable table;
    for (int kind = 0; kind < 4; ++kind)
        for (int level = 0; level < 3; ++level)
            for (int i = 0; i < 3; ++i)
                table.AddRecord("12-3-24\tPlayer " + std::to_string(i) + "\t" +
                                TScoresTable::TableIdOf(kind, level) + "\t" +
                                std::to_string(100 * i + 7 * kind + level));
    std::string text;
    table.SaveToText(text);
    return text;
}

// A state document as the game writes it, with scores and an interrupted game.
std::string StateDocument(const std::string& scores) {
    OConfig doc;
    doc.ParseString(
        "Game = {\n\tOptions = {\n\t\tAutosave=1\n\t\tGameKind=2\n\t\tGameSpeed=2\n\t\tLevel=1\n"
        "\t\tMusic=1\n\t\tMusicVolume=30000\n\t\tNewGameNeeded=0\n\t\tPaused=0\n\t\tPlayerName=\"Ann\"\n"
        "\t\tScore=340\n\t\tSkins=[23 16 18 29 3 6 13 19 2]\n\t\tSound=1\n\t\tSoundVolume=40000\n"
        "\t\tWindowMode=0\n\t}\n}\n");
    doc.SetString("Game.Scores.Table", scores);
    doc.SetString("gamestring",
                  "xgame = {\n\tfield=[3 4 2 -1 -1 2 2 2 5 -1 0 5 6 3 1]\n\tislands=[12]\n\tstate=2\n}\n");
    return doc.Serialize();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s data-dir out-dir\n", argv[0]);
        return 2;
    }
    const fs::path data = argv[1], out = argv[2];
    for (const char* name : {"clip_file", "jpeg", "document", "cipher", "markup", "scores", "wav", "state",
                             "board_config", "midi_length"}) {
        fs::remove_all(out / name);
        fs::create_directories(out / name);
    }
    bool ok = ClipShapes(out / "clip_file") && GameClips(data, out / "clip_file", out / "jpeg");

    const std::string config = Decoded(data / "vrel.cfg", kConfigDocumentKey);
    const std::string help = Decoded(data / "help.dat", kHelpTextKey);
    const std::string scores = ScoresText();
    const std::string state = StateDocument(scores);
    ok &= !config.empty() && !help.empty();

    ok &= Write(out / "document" / "vrel.cfg.txt", config) && Write(out / "document" / "vrel.dat.txt", state);

    for (const char* file : {"vrel.cfg", "help.dat"})
        ok &= fs::copy_file(data / file, out / "cipher" / file, fs::copy_options::overwrite_existing);
    ok &= Write(out / "cipher" / "vrel.dat", EncodeEncryptedFile(state, kStateDocumentKey));

    // The markup fuzzer's input: canvas width / 4, mode, append flag, then the text.
    int n = 0;
    for (const std::string& head : {std::string{100, 0, 0}, std::string{100, 2, 1}, std::string{30, 4, 0}})
        ok &= Write(out / "markup" / ("help" + std::to_string(n++) + ".txt"), head + help);

    ok &= Write(out / "scores" / "table.txt", scores);
    ok &= Write(out / "state" / "vrel.dat.txt", state);

    // The board fuzzer's input: game kind + 4 * level, then the configuration text.
    for (char head = 0; head < 12; ++head)
        ok &= Write(out / "board_config" / ("vrel" + std::to_string(head) + ".cfg.txt"), head + config);

    for (const auto& entry : fs::directory_iterator(data / "music"))
        if (entry.path().extension() == ".mid")
            ok &= fs::copy_file(entry.path(), out / "midi_length" / entry.path().filename(),
                                fs::copy_options::overwrite_existing);

    for (const auto& entry : fs::directory_iterator(data / "wav"))
        if (entry.path().extension() == ".wav")
            ok &= fs::copy_file(entry.path(), out / "wav" / entry.path().filename(),
                                fs::copy_options::overwrite_existing);
    if (!ok) std::fprintf(stderr, "fuzz_seeds: some seeds could not be written\n");
    return ok ? 0 : 1;
}
