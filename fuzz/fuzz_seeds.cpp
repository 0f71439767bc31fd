// Writes the seed corpora of the fuzzers from the generated game data: fuzz_seeds <data-dir> <out-dir>.
// Each target gets <out-dir>/<name>/ (name: the target without "_fuzz"), in the form its input takes.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/scores_table.h"
#include "engine/cipher/enciphered_file.h"
#include "engine/cipher/keys.h"
#include "engine/clip/clip.h"
#include "engine/clip/clip_codec.h"
#include "engine/clip/clip_testing.h"
#include "engine/clip/clip_writer.h"
#include "engine/clip/jpeg_codec_testing.h"
#include "engine/document/config.h"
#include "engine/graphics/jpeg.h"
#include "engine/screen/engine.h"
#include "engine/window/window_icon.h"
#include "platform/audio_mix.h"
#include "rules/board/honey_comb_variants.h"
#include "rules/board/memory_pictures_testing.h"
#include "rules/model/board_config_testing.h"
#include "rules/model/board_model.h"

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

// Loads as the clip fuzzers do: the game's cipher first, then the stand-in, and the game's decoder.
bool LoadsForTheFuzzers(const std::vector<uint8_t>& bytes, OClip& clip) {
    const ClipJpegCodec before = GetClipJpegCodec();
    SetClipJpegCodec(fakejpeg::GameCipherFirst());
    const bool ok = clip.LoadFromMemory(bytes.data(), bytes.size());
    SetClipJpegCodec(before);
    return ok;
}

// JPEG frames that decode to another size than their records say, larger and smaller, beside a raw frame in
// the shared section: the reader re-creates such a bitmap on its own. Checked to load so.
bool JpegOfAnotherSize(const fs::path& dir) {
    std::vector<uint8_t> larger, smaller;
    if (!EncodeJpeg(std::vector<uint8_t>(5 * 3 * 3, 0x5A).data(), 5, 3, 3, 75, larger) ||
        !EncodeJpeg(std::vector<uint8_t>(3 * 2 * 3, 0xC3).data(), 3, 2, 3, 75, smaller))
        return false;
    ClipWriter w;
    w.AddSolid(2, 2, 0x102030);
    w.AddJpeg(2, 2, static_cast<uint32_t>(larger.size()), fakejpeg::Encipher(larger));
    w.AddJpeg(8, 8, static_cast<uint32_t>(smaller.size()), fakejpeg::Encipher(smaller));
    w.AddAnimation() = {{0, 0, 0, -1, 0, 0, 0}, {0, 0, 1, -1, 0, 0, 0}, {0, 0, 2, -1, 0, 0, 0}};
    const std::vector<uint8_t> bytes = w.Bytes();
    OClip clip;
    if (!LoadsForTheFuzzers(bytes, clip) || clip.frames.size() != 3 || clip.frames[1]->Width() != 5 ||
        clip.frames[2]->Width() != 3) {
        std::fprintf(stderr, "fuzz_seeds: the JPEG frames of another size do not load as such\n");
        return false;
    }
    return Write(dir / "jpeg-of-another-size.clp", bytes);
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
    // A clip whose script ends its own life at its first step.
    ok &= put(cliptest::ExpiringClip(0x808080, 2));
    ok &= JpegOfAnotherSize(dir);
    return ok;
}

// The frame's first SOF marker (sequential or progressive): its height and width fields.
void SetDeclaredSize(std::vector<uint8_t>& jpeg, int w, int h) {
    for (size_t i = 0; i + 9 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = static_cast<uint8_t>(h >> 8), jpeg[i + 6] = static_cast<uint8_t>(h);
            jpeg[i + 7] = static_cast<uint8_t>(w >> 8), jpeg[i + 8] = static_cast<uint8_t>(w);
            return;
        }
}

// Streams of every layout the decoder tells apart. Most are 32 x 64, the size of the fuzzer's bitmap in its
// shared section, so that they are written in place beside the neighbour that must stay untouched.
bool JpegShapes(const fs::path& dir) {
    std::vector<uint8_t> pixels(64 * 64 * 4);
    for (size_t p = 0; p < pixels.size(); ++p) pixels[p] = static_cast<uint8_t>(p * 37 ^ p >> 7);
    bool ok = true;
    auto put = [&](const char* name, int w, int h, int components, JpegScans scans, int declaredW = 0,
                   int declaredH = 0) {
        std::vector<uint8_t> out;
        ok &= EncodeJpeg(pixels.data(), w, h, components, 75, out, scans);
        if (declaredW || declaredH) SetDeclaredSize(out, declaredW, declaredH);
        ok &= Write(dir / name, out);
    };
    put("shared.jpg", 32, 64, 3, JpegScans::Sequential);
    put("shared-grey.jpg", 32, 64, 1, JpegScans::Sequential);
    put("shared-progressive.jpg", 32, 64, 3, JpegScans::Progressive);
    put("shared-progressive-grey.jpg", 32, 64, 1, JpegScans::Progressive);
    put("shared-too-many-scans.jpg", 32, 64, 3, JpegScans::TooMany);
    put("shared-cmyk.jpg", 32, 64, 4, JpegScans::Sequential);
    put("zero-width.jpg", 32, 64, 3, JpegScans::Sequential, 0, 64);
    put("zero-height-progressive.jpg", 32, 64, 3, JpegScans::Progressive, 32, 0);
    put("over-4096.jpg", 32, 64, 3, JpegScans::Sequential, kMaxJpegSide + 1, 64);
    put("over-4096-progressive.jpg", 32, 64, 3, JpegScans::Progressive, 32, kMaxJpegSide + 1);
    // Sides that are no multiple of the block size.
    put("odd.jpg", 13, 7, 3, JpegScans::Sequential);
    put("grey.jpg", 9, 7, 1, JpegScans::Sequential);
    // Refused only after the last row: a scan of no component of the picture where the end marker was.
    std::vector<uint8_t> late;
    ok &= EncodeJpeg(pixels.data(), 32, 64, 3, 75, late);
    if (late.size() >= 2) late.resize(late.size() - 2);
    late.insert(late.end(), {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x09, 0x00, 0x00, 0x3F, 0x00, 0xFF, 0xD9});
    ok &= Write(dir / "shared-refused-late.jpg", late);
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
    ok &= JpegShapes(jpegDir);
    if (clips == 0 || written == 0) {
        std::fprintf(stderr, "fuzz_seeds: no clip files or JPEG streams under %s\n", data.c_str());
        return false;
    }
    return ok;
}

// The board clip fuzzer's input (game kind and which pictures, then a clip file): the clip shapes and the
// game's board pictures, every kind and picture set among them. Counts how many get past the load.
bool BoardClips(const fs::path& data, const fs::path& shapes, const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(shapes))
        if (entry.path().extension() == ".clp") files.push_back(entry.path());
    for (const char* set : {"set01/subset1", "set02", "set03"})
        for (const auto& entry : fs::directory_iterator(data / "clp" / set))
            if (entry.path().extension() == ".clp" && entry.file_size() <= kMaxSeedBytes)
                files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    bool ok = true;
    int loaded = 0, written = 0;
    for (const fs::path& file : files) {
        const std::string bytes = Read(file);
        const std::vector<uint8_t> clip(bytes.begin(), bytes.end());
        OClip c;
        loaded += LoadsForTheFuzzers(clip, c);
        // Kind 0 to 3; all three picture sets, then the cells, the buttons, the marker and digits alone.
        const int which[] = {0, 1, 2, 4};
        const char head = static_cast<char>(written % 4 | which[written / 4 % 4] << 2);
        ok &= Write(dir / ("board" + std::to_string(written++) + ".clp"), std::string(1, head) + bytes);
    }
    std::fprintf(stderr, "fuzz_seeds: %d of %d board clip seeds load\n", loaded, written);
    return ok && written > 0 && loaded == written;
}

// Pictures whose scripts jump: between the animations of a control (to the hover picture, to one out of
// range, to a frame past the end) and within one, running on and stopping; six of them, as a check box has.
std::vector<uint8_t> JumpingPictures() {
    ClipWriter w;
    for (uint32_t i = 0; i < 6; ++i) w.AddSolid(12 + 4 * i, 10 + 2 * i, 0x203040 * (i + 1));
    using F = clipfile::ClipFrame;
    w.AddAnimation() = {F{0, 0, 0, -1, kFrameNext, 0, 0}, F{2, 1, 1, -1, kFrameGoto, 0, 2}};
    w.AddAnimation() = {F{0, 0, 1, -1, kFrameGotoStop, 1, -1}, F{0, 0, 2, -2, kFrameGoto, 7, -1}};
    w.AddAnimation() = {F{-3, 4, 2, -1, kFrameGoto, 1, -1}, F{0, 0, 3, -1, kFrameGotoStop, 0, 1000}};
    w.AddAnimation() = {F{0, 0, 3, -1, kFrameGoto, 0, 9}};
    w.AddAnimation() = {F{0, 0, 4, -1, kFrameGotoStop, 5, 0}, F{0, 0, 5, -1, kFrameNext, 0, 0}};
    w.AddAnimation() = {F{0, 0, 5, -1, kFrameGotoStop, 0, 3}};
    return w.Bytes();
}

// The name field's picture is larger than the other seeds; the few large dialog frames stay out.
constexpr uintmax_t kMaxControlSeedBytes = 128 * 1024;

// The control fuzzer's input (control, ticks between steps, then a clip file): the game's button, caption
// and frame pictures, each as the control the game makes of it (the others cycle through the controls),
// and the jumping pictures as every control, with time for their scripts between the steps. Counts how
// many get past the load.
bool ControlClips(const fs::path& data, const fs::path& dir) {
    // Button pictures the game uses as a check box, the name field and the text box's scroll bar.
    const std::map<std::string, int> kinds = {{"but7.clp", 1},  {"but24.clp", 1}, {"but31.clp", 1},
                                              {"but30.clp", 2}, {"but8.clp", 3},  {"but9.clp", 3},
                                              {"but15.clp", 3}, {"but19.clp", 3}};
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(data / "clp")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".clp" && entry.file_size() <= kMaxControlSeedBytes &&
            (name.starts_with("but") || name.starts_with("bg") || name.starts_with("jp")))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<std::pair<std::string, std::string>> seeds;
    int n = 0;
    for (const fs::path& file : files) {
        const auto k = kinds.find(file.filename().string());
        const int kind = k != kinds.end()                              ? k->second
                         : file.filename().string().starts_with("but") ? 0
                                                                       : n % 4;
        seeds.emplace_back(file.stem().string() + ".clp",
                           static_cast<char>(kind | (n % 3) << 2) + Read(file));
        ++n;
    }
    const std::vector<uint8_t> jumping = JumpingPictures();
    for (int kind = 0; kind < 4; ++kind)
        seeds.emplace_back("jumping" + std::to_string(kind) + ".clp",
                           static_cast<char>(kind | 7 << 2) + std::string(jumping.begin(), jumping.end()));
    bool ok = true;
    int loaded = 0;
    for (const auto& [name, input] : seeds) {
        const std::vector<uint8_t> clip(input.begin() + 1, input.end());
        OClip c;
        loaded += LoadsForTheFuzzers(clip, c);
        ok &= Write(dir / name, input);
    }
    std::fprintf(stderr, "fuzz_seeds: %d of %zu control clip seeds load\n", loaded, seeds.size());
    return ok && !files.empty() && loaded == static_cast<int>(seeds.size());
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
std::string StateDocument(const std::string& scores, int kind = 2, int level = 1,
                          std::string_view board =
                              "xgame = {\n\tfield=[3 4 2 -1 -1 2 2 2 5 -1 0 5 6 3 1]\n"
                              "\tislands=[12]\n\tstate=2\n}\n") {
    OConfig doc;
    doc.ParseString(
        "Game = {\n\tOptions = {\n\t\tAutosave=1\n\t\tGameKind=2\n\t\tGameSpeed=2\n\t\tLevel=1\n"
        "\t\tMusic=1\n\t\tMusicVolume=30000\n\t\tNewGameNeeded=0\n\t\tPaused=0\n\t\tPlayerName=\"Ann\"\n"
        "\t\tScore=340\n\t\tSkins=[23 16 18 29 3 6 13 19 2]\n\t\tSound=1\n\t\tSoundVolume=40000\n"
        "\t\tWindowMode=0\n\t}\n}\n");
    doc.SetString("Game.Scores.Table", scores);
    doc.SetInt("Game.Options.GameKind", kind);
    doc.SetInt("Game.Options.Level", level);
    doc.SetString("gamestring", board);
    return doc.Serialize();
}

// State documents holding boards the board screen restores: every kind and level of the game's own
// configuration, dealt, after a move and late in the game, as the computer plays both sides.
bool StateBoards(const std::string& config, const std::string& scores, const fs::path& dir) {
    OConfig doc;
    doc.ParseString(config);
    boardtest::MemoryPictures pictures;
    OEngine screen(nullptr, 0, 0, 800, 600);
    bool ok = true;
    int written = 0, restored = 0;
    for (int kind = 0; kind < 4; ++kind)
        for (int level = 0; level < 3; ++level) {
            const std::string section = rules::SectionName(static_cast<rules::GameKind>(kind), level);
            const auto make = [&] {
                return MakeHoneyComb(kind, &screen, boardtest::MemoryPictures::Of(pictures.cells),
                                     boardtest::MemoryPictures::Of(pictures.misc),
                                     boardtest::MemoryPictures::Of(pictures.buttons), &doc, section, true,
                                     true);
            };
            auto board = make();
            if (!board) return false;
            for (int tick = 0; tick <= 300 && !board->IsGameOver(); ++tick) {
                if (tick == 0 || tick == 40 || tick == 300) {
                    OConfig saved;
                    board->SaveState(saved);
                    ok &= Write(dir / ("kind" + std::to_string(kind) + "-level" + std::to_string(level) +
                                       "-" + std::to_string(tick) + ".txt"),
                                StateDocument(scores, kind, level, saved.Serialize()));
                    ++written;
                    restored += make()->LoadState(saved);
                }
                board->Tick();
                screen.Tick(30);
            }
        }
    std::fprintf(stderr, "fuzz_seeds: %d of %d saved boards of the state documents restore\n", restored,
                 written);
    return ok && restored == written;
}

// A WAV image of the given format chunk body (its tag first) around the samples.
std::vector<uint8_t> WavWithFormat(const std::vector<uint8_t>& format, const std::vector<uint8_t>& samples) {
    std::vector<uint8_t> out;
    const auto put = [&](std::string_view text) { out.insert(out.end(), text.begin(), text.end()); };
    const auto u32 = [&](size_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    put("RIFF");
    u32(4 + 8 + format.size() + 8 + samples.size());
    put("WAVEfmt ");
    u32(format.size());
    out.insert(out.end(), format.begin(), format.end());
    put("data");
    u32(samples.size());
    out.insert(out.end(), samples.begin(), samples.end());
    return out;
}

// Formats the reader tells apart by their tag: float and extensible PCM, float and cut short. Checked to be
// taken or refused for that reason.
bool WavFormats(const std::vector<uint8_t>& samples, const fs::path& dir) {
    // Mono, 22050 Hz, 16 bits: tag, channels, rate, bytes per second, block align, bits.
    const std::vector<uint8_t> pcm = {1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0, 16, 0};
    const auto tagged = [&](uint16_t tag, std::vector<uint8_t> tail) {
        std::vector<uint8_t> f = pcm;
        f[0] = static_cast<uint8_t>(tag), f[1] = static_cast<uint8_t>(tag >> 8);
        f.insert(f.end(), tail.begin(), tail.end());
        return f;
    };
    // Extra size 22, valid bits 16, front-centre speaker, then the sub-format's GUID (PCM 1, float 3).
    const auto extensible = [&](uint8_t subFormat) {
        return tagged(0xFFFE, {22, 0, 16,   0, 4,    0, 0, 0,    subFormat, 0,    0,    0,
                               0,  0, 0x10, 0, 0x80, 0, 0, 0xaa, 0,         0x38, 0x9b, 0x71});
    };
    const struct {
        const char* name;
        std::vector<uint8_t> format;
        const char* refusal;  // null: taken
    } cases[] = {
        {"float.wav", tagged(3, {0, 0}), "not PCM"},
        {"extensible-pcm.wav", extensible(1), nullptr},
        {"extensible-float.wav", extensible(3), "not PCM"},
        {"extensible-short.wav", tagged(0xFFFE, {}), "extensible format chunk too short"},
    };
    bool ok = true;
    int as = 0;
    for (const auto& c : cases) {
        const std::vector<uint8_t> image = WavWithFormat(c.format, samples);
        audio::WavInfo info;
        std::string why;
        const bool taken = audio::ParseWav(image.data(), image.size(), info, &why);
        as += c.refusal ? !taken && why == c.refusal : taken;
        ok &= Write(dir / c.name, image);
    }
    std::fprintf(stderr, "fuzz_seeds: %d of %zu WAV format seeds are taken or refused as meant\n", as,
                 std::size(cases));
    return ok && as == static_cast<int>(std::size(cases));
}

// The game's effects at rates other than the output's, so that the resampler runs, in both depths and
// channel counts: the first samples of one effect, taken as each format.
bool WavRates(const fs::path& data, const fs::path& dir) {
    const std::string wav = Read(data / "wav" / "i0.wav");
    audio::WavInfo info;
    if (!audio::ParseWav(reinterpret_cast<const uint8_t*>(wav.data()), wav.size(), info)) return false;
    const auto* samples = reinterpret_cast<const uint8_t*>(wav.data()) + info.dataOffset;
    const std::vector<uint8_t> head(samples, samples + std::min<size_t>(info.dataSize, 4000));
    bool ok = true;
    int parsed = 0, n = 0;
    for (const auto& [rate, bits, channels] :
         {std::tuple{8000u, 8, 1}, std::tuple{11025u, 16, 1}, std::tuple{22050u, 16, 2},
          std::tuple{32000u, 8, 2}, std::tuple{48000u, 16, 1}, std::tuple{96000u, 16, 2},
          std::tuple{1000u, 8, 1}, std::tuple{192000u, 16, 2}}) {
        const auto image = audio::BuildWav(
            audio::MakePcmFormat(static_cast<uint16_t>(channels), rate, static_cast<uint16_t>(bits)), head);
        audio::WavInfo back;
        parsed +=
            audio::ParseWav(image.data(), image.size(), back) && back.format.samplesPerSec != audio::kRate;
        ok &= Write(dir / ("rate" + std::to_string(n++) + ".wav"), image);
    }
    std::fprintf(stderr, "fuzz_seeds: %d of %d WAV seeds at other rates parse\n", parsed, n);
    return ok && parsed == n && WavFormats(head, dir);
}

// The help dialog's input (flags, then the file or its text): the game's help enciphered and as the file
// itself, a file cut short, and short texts repeated past the layout and the file budgets.
bool HelpFiles(const fs::path& data, const std::string& help, const fs::path& dir) {
    const std::string file = Read(data / "help.dat");
    const char manyTimes = 1 | 15 << 1;  // enciphered, 2^15 times
    const struct {
        const char* name;
        std::string input;
    } seeds[] = {
        {"help.txt", '\1' + help},
        {"help.dat", '\0' + file},
        {"help-cut.dat", '\0' + file.substr(0, file.size() / 2)},
        {"layout-budget.txt", manyTimes + std::string("a a a a a a a a ")},
        {"file-budget.txt", manyTimes + std::string(40, 'w')},
    };
    bool ok = true;
    for (const auto& s : seeds) ok &= Write(dir / s.name, s.input);
    return ok;
}

// The dialogs fuzzer's input: the document's length in two bytes, the document, then the steps (see
// dialogs_fuzz.cpp): each dialog opened over the board and driven through its controls, keys and typing.
bool DialogSteps(const std::string& scores, const fs::path& dir) {
    const auto input = [](const std::string& doc, std::string_view steps) {
        return std::string{static_cast<char>(doc.size() & 0xFF), static_cast<char>(doc.size() >> 8 & 0xFF)} +
               doc + std::string(steps);
    };
    using namespace std::string_view_literals;
    // Game over against the computer: the name typed, pasted and edited, OK, then Submit in the table.
    const auto gameOver =
        "\x08\x09\x07\x05"
        "Bob\x08z\x04\x02\x04\x06\x04\x07\x04\x0a\x06!\x08\x05\x01\x00"
        "\x08\x05\x01\x01"sv;
    // The table: Clear asked and answered, a move, Submit.
    const auto top10 = "\x01\x01\x00\x08\x04\x01\x01\x08\x04\x03\x80\x80\x01\x00\x01\x01"sv;
    // The options: every control clicked, a slider dragged, a level confirmed.
    const auto options =
        "\x02\x01\x02\x01\x03\x01\x04\x01\x05\x01\x06\x01\x07\x01\x08\x01\x09\x01\x0a\x01\x0b"
        "\x01\x0c\x02\x05\x03\x40\x40\x80\x80\xc0\xc0\xff\xff\x04\x00\x04\x00"sv;
    // The help: Down held, a page, the thumb dragged, the arrow clicked, Esc.
    const auto help =
        "\x03\x05\x05\x07\x04\x09\x02\x02\x04\x80\x40\x80\x80\x80\xc0\x80\xf0\x80\xf0\x08\x0a"
        "\x01\x01\x04\x01"sv;
    const std::string state = StateDocument(scores);
    // A best record with a name no player could type, longer than the game records.
    const std::string longName =
        StateDocument(scores + "1-1-120\t" + std::string(300, 'L') + "\t201\t99999\n", 2, 1, "");
    bool ok = true;
    ok &= Write(dir / "game-over.bin", input(state, gameOver));
    ok &= Write(dir / "top10.bin", input(state, top10));
    ok &= Write(dir / "options.bin", input(state, options));
    ok &= Write(dir / "help.bin", input(state, help));
    ok &= Write(dir / "long-name-submit.bin", input(longName, top10));
    ok &= Write(dir / "no-document.bin", input("", gameOver));
    return ok;
}

// The saved-board fuzzer's input (game kind, then "key=value" lines without the "xgame." prefix) from
// boards of every kind that really played: dealt, after a move, in mid-wave and late in the game.
bool SavedBoards(const fs::path& dir) {
    bool ok = true;
    int loaded = 0, written = 0;
    for (int kind = 0; kind < 4; ++kind) {
        LcgRandomSource random(static_cast<uint32_t>(3 + kind));
        const auto k = static_cast<rules::GameKind>(kind);
        const rules::BoardConfig config = rules::testing::SmallConfig(5, 5);
        auto board = rules::MakeBoardModel(k, config, random);
        board->SetComputer(0, true);
        board->SetComputer(1, true);
        for (int tick = 0, n = 0; tick <= 400 && !board->IsGameOver(); ++tick) {
            if (tick == 0 || tick == 3 || tick == 40 || tick == 400) {
                rules::MapKeyValueStore doc;
                board->SaveState(doc);
                std::string text(1, static_cast<char>(kind));
                for (const auto& [key, value] : doc.values)
                    text += key.substr(key.find('.') + 1) + "=" + value + "\n";
                ok &= Write(dir / ("kind" + std::to_string(kind) + "-" + std::to_string(n++)), text);
                ++written;
                LcgRandomSource other(9);
                loaded += rules::MakeBoardModel(k, config, other)->LoadState(doc);
            }
            board->Tick();
        }
    }
    std::fprintf(stderr, "fuzz_seeds: %d of %d saved boards load\n", loaded, written);
    return ok && loaded == written;
}

// Help texts for the markup fuzzer (canvas width / 4, mode, append flag, then the text): every tag, the
// pictures the fuzzer lays out beside the game's clip folder.
bool MarkupTexts(const fs::path& dir) {
    const std::string tags =
        "Plain<tab>tabbed\tand<br>broken <b>bold</b> <i>it</i> <u>under</u> <sh>shadow</sh> <inverse>inverse "
        "words<inverse> back <normal><font_size_30>big</font_size> <left>l <right>r <center>c <justify>j "
        "<left_clip>lc <right_clip>rc <TAB><Inverse>upper";
    const std::string pictures =
        "<add_jpeg_a_pic/shared.jpg><add_jpeg_p_pic/progressive.jpg><add_jpeg_g_pic/grey.jpg>"
        "<add_jpeg_c_pic/cmyk.jpg><add_jpeg_m_pic/too-many-scans.jpg><add_jpeg_x_pic/missing.jpg>"
        "<add_jpeg_f_pic><add_clip_k_clp/set02/001.clp> pictures: <a> <p> <g> <c> <m> <x> <f> <k> <w> <n>";
    bool ok = true;
    int n = 0;
    for (const std::string& head : {std::string{100, 0, 0}, std::string{60, 3, 1}, std::string{20, 5, 0}})
        ok &= Write(dir / ("tags" + std::to_string(n++) + ".txt"), head + tags + " " + pictures);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s data-dir out-dir\n", argv[0]);
        return 2;
    }
    const fs::path data = argv[1], out = argv[2];
    for (const char* name : {"clip_file", "jpeg", "document", "cipher", "markup", "scores", "wav", "icon",
                             "state", "board_config", "midi_length", "midi_play", "saved_board", "help_view",
                             "state_board", "board_clip", "control_clip", "dialogs"}) {
        fs::remove_all(out / name);
        fs::create_directories(out / name);
    }
    bool ok = ClipShapes(out / "clip_file") && GameClips(data, out / "clip_file", out / "jpeg");
    fs::create_directories(out / "board_clip" / "shapes");
    ok &= ClipShapes(out / "board_clip" / "shapes") &&
          BoardClips(data, out / "board_clip" / "shapes", out / "board_clip");
    fs::remove_all(out / "board_clip" / "shapes");
    ok &= ControlClips(data, out / "control_clip");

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
    ok &= Write(out / "state_board" / "vrel.dat.txt", state) &&
          StateBoards(config, scores, out / "state_board");
    ok &= HelpFiles(data, help, out / "help_view");
    ok &= DialogSteps(scores, out / "dialogs");

    ok &= MarkupTexts(out / "markup");

    // The board fuzzer's input: game kind + 4 * level, then the configuration text.
    for (char head = 0; head < 12; ++head)
        ok &= Write(out / "board_config" / ("vrel" + std::to_string(head) + ".cfg.txt"), head + config);
    // Islands that cannot be placed: the configuration error, and a board without islands that plays.
    ok &= Write(out / "board_config" / "no-room-for-islands.cfg.txt",
                "\x03honeycombfx_novice={width=2 height=1 gridwidth=1 gridheight=1 cellwidth=1 cellheight=1 "
                "colors=6 islands=1}");
    ok &= SavedBoards(out / "saved_board");

    for (const auto& entry : fs::directory_iterator(data / "music"))
        if (entry.path().extension() == ".mid")
            for (const char* name : {"midi_length", "midi_play"})
                ok &= fs::copy_file(entry.path(), out / name / entry.path().filename(),
                                    fs::copy_options::overwrite_existing);

    for (const auto& entry : fs::directory_iterator(data / "wav"))
        if (entry.path().extension() == ".wav")
            ok &= fs::copy_file(entry.path(), out / "wav" / entry.path().filename(),
                                fs::copy_options::overwrite_existing);
    ok &= WavRates(data, out / "wav");
    ok &= fs::copy_file(data / kWindowIconFile, out / "icon" / kWindowIconFile,
                        fs::copy_options::overwrite_existing);
    if (!ok) std::fprintf(stderr, "fuzz_seeds: some seeds could not be written\n");
    return ok ? 0 : 1;
}
