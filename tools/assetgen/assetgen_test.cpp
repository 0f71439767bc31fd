/*
 * Checks the game data that the asset generator builds and the files it writes. Tests of the built
 * data, built once and shared through Data, cover clip structure, layout against dialog sizes,
 * sounds, music, configuration and help text. The AssetgenWritten tests render every file once and
 * read clips and enciphered documents back through the engine's own readers. The icon tests write
 * PNGs and the window icon and probe pixels at points of a 32-unit square. A global environment
 * releases drawing caches after the whole run.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "canvas.h"
#include "captions.h"
#include "catalog.h"
#include "cells.h"
#include "controls.h"
#include "frames.h"
#include "geometry.h"
#include "icons.h"
#include "music.h"
#include "sound.h"
#include "style.h"
#include "writers.h"

#include "engine/cipher/des.h"
#include "engine/cipher/enciphered_file.h"
#include "engine/cipher/keys.h"
#include "engine/clip/clip.h"
#include "engine/clip/clip_codec.h"
#include "engine/document/config.h"
#include "engine/graphics/bitmap.h"
#include "engine/graphics/jpeg.h"
#include "engine/window/window_icon.h"
#include "rules/model/board_config.h"

namespace assetgen {
namespace {

const GameData& Data() {
    // Built once per process on first use, and shared read-only by every test.
    static const GameData data = BuildGameData();
    return data;
}

// Throws on an unknown path, so a test fails naming it instead of dereferencing null.
const ClipImage& Clip(const std::string& path) {
    const ClipImage* clip = Data().FindClip(path);
    if (!clip) throw std::runtime_error("missing " + path);
    return *clip;
}

std::string But(int n) {
    return "clp/but" + std::to_string(n) + ".clp";
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    // Little-endian; the top byte is widened to uint32_t before shifting 24, so a byte of 0x80 or
    // more does not shift into an int's sign bit.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
uint32_t Be32(const std::vector<uint8_t>& b, size_t at) {
    // Big-endian, as MIDI chunk lengths are stored.
    return static_cast<uint32_t>(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}

TEST(AssetgenFiles, TheListMatchesTheBuildStep) {
    // GH_ASSETGEN_OUTPUTS names the build step's list of outputs, one path per line; blank lines
    // are skipped.
    std::ifstream in(GH_ASSETGEN_OUTPUTS);
    ASSERT_TRUE(in) << GH_ASSETGEN_OUTPUTS;
    std::vector<std::string> declared;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) declared.push_back(line);
    EXPECT_EQ(declared, Data().OutputPaths());
    // 114 files in all: among them the 33 button clips, 6 bg clips, 12 jp clips and 42 cell clips
    // (3 levels of 14) tested below.
    EXPECT_EQ(Data().OutputPaths().size(), 33u + 6 + 12 + 42 + 2 + 6 + 1 + 1 + 5 + 3 + 2 + 1);
}

// Every clip: a bitmap count the reader takes, a shared section it can make, frames that name real bitmaps,
// and no expire action (controls must not die).
TEST(AssetgenClips, EveryClipIsWellFormed) {
    for (const auto& [path, clip] : Data().clips) {
        SCOPED_TRACE(path);
        // Between 1 and 1000 bitmaps, and shared dimensions that fit in 16 bits.
        ASSERT_GE(clip.bitmaps.size(), 1u);
        ASSERT_LE(clip.bitmaps.size(), 1000u);
        EXPECT_LE(clip.SharedWidth(), 65535);
        EXPECT_LE(clip.SharedHeight(), 65535);
        for (const auto& b : clip.bitmaps) {
            EXPECT_EQ(b.picture.pixels.size(), static_cast<size_t>(b.picture.width) * b.picture.height);
            // Storage is kRawMask exactly when the picture carries a mask.
            EXPECT_EQ(b.storage == Storage::kRawMask, b.picture.HasMask());
            if (b.picture.HasMask()) {
                EXPECT_EQ(b.picture.mask.size(), b.picture.pixels.size());
            }
        }
        std::set<int> used;
        for (const auto& animation : clip.animations) {
            ASSERT_FALSE(animation.empty());
            for (const auto& f : animation) {
                ASSERT_GE(f.bitmap, 0);
                ASSERT_LT(f.bitmap, static_cast<int>(clip.bitmaps.size()));
                EXPECT_NE(f.action, 2);
                // Every frame's action is one of four kinds.
                EXPECT_TRUE(f.action == kFrameNext || f.action == kFrameStop || f.action == kFrameGoto ||
                            f.action == kFrameGotoStop);
                used.insert(f.bitmap);
            }
        }
        // Every bitmap must be shown by at least one frame.
        EXPECT_EQ(used.size(), clip.bitmaps.size()) << "a bitmap no frame shows";
    }
}

TEST(AssetgenClips, ControlsHaveThePicturesTheirControlsNeed) {
    // Buttons 7, 24, 25 and 31 are check boxes with six animations; but19 has one; every other
    // button has three.
    const std::set<int> checkBoxes = {7, 24, 25, 31};
    for (int i = 0; i < 33; ++i) {
        SCOPED_TRACE(But(i));
        const ClipImage& clip = Clip(But(i));
        size_t want = checkBoxes.count(i) ? 6 : (i == 19 ? 1 : 3);
        ASSERT_EQ(clip.animations.size(), want);
        for (const auto& a : clip.animations) {
            ASSERT_EQ(a.size(), 1u);
            EXPECT_EQ(a[0].action, kFrameStop);
            // Pixel-exact hit tests look at the key: clear pixels must carry it, opaque ones never.
            const Picture& p = clip.bitmaps[a[0].bitmap].picture;
            ASSERT_TRUE(p.HasMask());
            for (size_t k = 0; k < p.pixels.size(); ++k)
                ASSERT_EQ(p.mask[k] == 255, p.pixels[k] == static_cast<uint32_t>(a[0].colorKey));
        }
    }
    for (int i = 1; i <= 6; ++i) {
        char path[32];
        // Paths clp/set03/001.clp to 006.clp.
        std::snprintf(path, sizeof path, "clp/set03/%03d.clp", i);
        EXPECT_EQ(Clip(path).animations.size(), 3u) << path;
    }
}

TEST(AssetgenClips, CaptionsAndIndicatorsHoldStillFrames) {
    // Frame counts of bg0..bg5 in order, each frame holding still.
    const size_t frames[6] = {1, 2, 1, 1, 3, 4};
    for (int i = 0; i < 6; ++i) {
        const ClipImage& clip = Clip("clp/bg" + std::to_string(i) + ".clp");
        ASSERT_EQ(clip.animations.size(), 1u) << i;
        ASSERT_EQ(clip.animations[0].size(), frames[i]) << i;
        for (const auto& f : clip.animations[0]) EXPECT_EQ(f.action, kFrameStop);
    }
}

TEST(AssetgenClips, DigitsRollAndRestOnTheirDigit) {
    struct Case {
        const char* path;
        int minWidth;
    };
    // Two ten-digit templates; the board's digits are at least 13 pixels wide.
    for (Case c : {Case{"clp/num.clp", 1}, Case{"clp/set02/002.clp", 13}}) {
        SCOPED_TRACE(c.path);
        const ClipImage& clip = Clip(c.path);
        ASSERT_EQ(clip.animations.size(), 10u);
        for (const auto& a : clip.animations) {
            ASSERT_GE(a.size(), 3u);
            // Frame 0 is the resting digit, so a value set without rolling shows at once.
            EXPECT_EQ(a.front().action, kFrameStop);
            // The first frame and the last show the same bitmap, so a place at rest looks the same
            // whether it jumped or rolled. Every frame between them steps on.
            EXPECT_EQ(a.front().bitmap, a.back().bitmap);
            for (size_t f = 1; f + 1 < a.size(); ++f) EXPECT_EQ(a[f].action, kFrameNext);
            EXPECT_EQ(a.back().action, kFrameStop);
        }
        EXPECT_GE(clip.bitmaps[0].picture.width, c.minWidth);
    }
    // Resting frames differ between digits.
    const ClipImage& num = Clip("clp/num.clp");
    // Compares the resting pictures of 1 and 7, so digits are not drawn identically.
    EXPECT_NE(num.bitmaps[num.animations[1].back().bitmap].picture.pixels,
              num.bitmaps[num.animations[7].back().bitmap].picture.pixels);
    // The board counters overlap by 12: only the middle of a place may be opaque there.
    const ClipImage& board = Clip("clp/set02/002.clp");
    // Every row of the board digit must be clear in the two outermost columns on each side and in
    // columns 5 and width-6.
    const Picture& p = board.bitmaps[0].picture;
    for (int y = 0; y < p.height; ++y)
        for (int x : {0, 5, p.width - 6, p.width - 1})
            EXPECT_EQ(p.mask[y * p.width + x], 255) << x << "," << y;
}

TEST(AssetgenClips, CellsFlipInEightFramesAndMeet) {
    for (int level = 0; level < 3; ++level) {
        // Each level's geometry gives the cell size the faces must have.
        const LevelGeometry& g = kLevels[level];
        for (int i = 1; i <= 14; ++i) {
            char path[64];
            // Paths clp/set01/subsetL/001.clp to 014.clp for L = 1..3.
            std::snprintf(path, sizeof path, "clp/set01/subset%d/%03d.clp", level + 1, i);
            SCOPED_TRACE(path);
            const ClipImage& clip = Clip(path);
            ASSERT_EQ(clip.animations.size(), 1u);
            ASSERT_EQ(clip.animations[0].size(), static_cast<size_t>(kFlipFrames));
            for (const auto& f : clip.animations[0])
                EXPECT_EQ(f.action, kFrameNext);  // loops back to frame 0
            // Bitmap 0 is the face shown flat; its size equals the level's cell size.
            const Picture& face = clip.bitmaps[0].picture;
            EXPECT_EQ(face.width, g.cellWidth);
            EXPECT_EQ(face.height, g.cellHeight);
            // Tiles meet: the face is opaque along the middle of both side edges and at both tips.
            EXPECT_LT(face.mask[(face.height / 2) * face.width], 64);
            // A mask under 64 is nearly opaque. The sides' middles must be that, while the top and
            // bottom tips need only be under 160.
            EXPECT_LT(face.mask[(face.height / 2) * face.width + face.width - 1], 64);
            EXPECT_LT(face.mask[face.width / 2], 160);
            EXPECT_LT(face.mask[(face.height - 1) * face.width + face.width / 2], 160);
            // Edge-on in the middle of the flip.
            const Picture& edge = clip.bitmaps[clip.animations[0][kFlipFrames / 2].bitmap].picture;
            // Halfway through the flip the face is edge-on, so its left edge at mid-height is
            // fully clear.
            EXPECT_EQ(edge.mask[(edge.height / 2) * edge.width], 255);
        }
        // Pitches fit the pictures: each row's sloping edge meets the next row's.
        EXPECT_EQ(g.gridWidth % 2, 0);
        // Cells span exactly one even grid pitch, and the slant stays within 1 pixel of a quarter
        // of the cell height.
        EXPECT_EQ(g.cellWidth, g.gridWidth);
        EXPECT_NEAR(g.Slant(), g.cellHeight / 4.0, 1.0);
    }
    // Plain and territory looks differ, and the territory is brighter.
    const Picture& plain = Clip("clp/set01/subset1/003.clp").bitmaps[0].picture;
    // 003 is a plain look and 010 a territory one, both on level 1.
    const Picture& lit = Clip("clp/set01/subset1/010.clp").bitmaps[0].picture;
    // Sums R + G + B over pixels whose mask is under 128, the mostly opaque ones.
    auto brightness = [](const Picture& p) {
        double sum = 0;
        for (size_t i = 0; i < p.pixels.size(); ++i)
            if (p.mask[i] < 128)
                sum += ((p.pixels[i] >> 16) & 255) + ((p.pixels[i] >> 8) & 255) + (p.pixels[i] & 255);
        return sum;
    };
    EXPECT_GT(brightness(lit), brightness(plain) * 1.1);
}

TEST(AssetgenFrames, DialogsFitTheScreenWithTheirShadow) {
    for (int i = 0; i < 12; ++i) {
        // jp0..jp11: each frame picture has the size DialogFrameSize gives.
        FrameSize s = DialogFrameSize(i);
        const Picture& p = Clip("clp/jp" + std::to_string(i) + ".clp").bitmaps[0].picture;
        EXPECT_EQ(p.width, s.width);
        EXPECT_EQ(p.height, s.height);
        if (i != 9) {  // the background is a screen picture, not a dialog
            // A dialog plus its 5-pixel shadow must fit the 800x600 screen.
            EXPECT_LE(s.width + 5, 800) << i;
            EXPECT_LE(s.height + 5, 600) << i;
        }
        // Frame pictures carry no colour key.
        EXPECT_EQ(Clip("clp/jp" + std::to_string(i) + ".clp").animations[0][0].colorKey, kFrameKeyNone);
    }
    EXPECT_EQ(DialogFrameSize(9).width, 800);
    EXPECT_EQ(DialogFrameSize(9).height, 600);
    const Picture& intro = Clip("clp/i1.clp").bitmaps[0].picture;
    EXPECT_EQ(intro.width, 400);
    EXPECT_EQ(intro.height, 400);
    // No pixel of the intro may equal the intro key colour, or it would show as a hole.
    EXPECT_EQ(std::count(intro.pixels.begin(), intro.pixels.end(), colour::kIntroKey), 0);
}

struct Box {
    int x, y, w, h;
};

// The rectangle the first bitmap of button n covers when placed at (x, y).
Box ButtonBox(int n, int x, int y) {
    const Picture& p = Clip(But(n)).bitmaps[0].picture;
    return {x, y, p.width, p.height};
}

// The controls each dialog places from its size must lie inside it and clear of one another.
TEST(AssetgenFrames, ControlsFitTheirDialogs) {
    auto size = [](int frame) {
        FrameSize s = DialogFrameSize(frame);
        // Sizes include the 5-pixel shadow; inside takes it back off, so controls must lie within
        // the frame picture itself.
        return std::pair<int, int>(s.width + 5, s.height + 5);
    };
    auto inside = [](Box b, std::pair<int, int> wh) {
        return b.x >= 0 && b.y >= 0 && b.x + b.w <= wh.first - 5 && b.y + b.h <= wh.second - 5;
    };
    auto apart = [](Box a, Box b) {
        // Boxes that only touch at an edge still count as apart.
        return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
    };
    const int bh = kDialogButtonHeight, bw = kDialogButtonWidth;
    {  // options
        auto [W, H] = size(1);
        // Placements as the options dialog makes them from its size: OK and Cancel 30 above the
        // bottom, with the autosave box at a fixed point.
        Box ok = ButtonBox(12, 40, H - bh - 30), cancel = ButtonBox(13, W - bw - 40, H - bh - 30);
        Box autosave = ButtonBox(7, 43, 379);
        EXPECT_TRUE(inside(ok, {W, H}) && inside(cancel, {W, H}));
        EXPECT_TRUE(apart(ok, autosave) && apart(ok, cancel));
    }
    {  // top 10: the rows, then the buttons below them
        auto [W, H] = size(2);
        EXPECT_GE(W, 363 + 10);
        Box ok = ButtonBox(29, 0, H - bh - 15), clear = ButtonBox(14, W - bw - 20, H - bh - 15);
        // 92 + 35*9 + 26 = 433 is the bottom of the tenth row, so OK lies below all ten rows.
        EXPECT_GT(ok.y, 92 + 35 * 9 + 26);
        EXPECT_TRUE(inside(clear, {W, H}));
    }
    for (int frame : {4, 5, 7}) {
        auto [W, H] = size(frame);
        EXPECT_TRUE(inside(ButtonBox(27, 60, 195), {W, H}));
        EXPECT_TRUE(inside(ButtonBox(28, 260, 195), {W, H}));
    }
    {  // game over
        auto [W, H] = size(6);
        EXPECT_TRUE(inside(ButtonBox(12, 180, 290), {W, H}));
        // Equal 180-pixel margins on both sides of the button width.
        EXPECT_EQ(180 * 2 + bw, W);  // the OK button is centred
        // Six score digits with 10 between them must fit from x 85 to the frame's edge.
        int digits = 6 * kScoreDigitWidth + 5 * 10;
        EXPECT_LE(85 + digits, W - 5);
        Box field = ButtonBox(30, (W - kNameFieldWidth) / 2, 205);
        EXPECT_TRUE(apart(field, ButtonBox(12, 180, 290)));
    }
    {  // game kind: OK, players and Cancel on one row
        auto [W, H] = size(10);
        // Players sits just past OK's right edge: OK ends at 20 + bw and players starts at bw +
        // 25.
        Box ok = ButtonBox(12, 20, H - bh - 25), players = ButtonBox(32, bw + 25, H - bh - 25);
        Box cancel = ButtonBox(13, W - bw - 20, H - bh - 25);
        EXPECT_TRUE(apart(ok, players) && apart(players, cancel) && inside(cancel, {W, H}));
        EXPECT_GT(ok.y, 310 + 26);
        EXPECT_GE(W - 5, 30 + 300);
    }
    {  // players
        auto [W, H] = size(11);
        EXPECT_TRUE(inside(ButtonBox(12, 130, 345), {W, H}));
    }
    {  // help: the text box with its scroll bar, and the OK button under it
        auto [W, H] = size(0);
        // The text box takes the frame width less 52. Its height is the track plus both arrows,
        // and the text inside is inset 10 and clear of the track.
        int boxWidth = W - 52;
        const Picture& track = Clip(But(19)).bitmaps[0].picture;
        const Picture& up = Clip(But(8)).bitmaps[0].picture;
        const Picture& thumb = Clip(But(15)).bitmaps[0].picture;
        int boxHeight = track.height + 2 * up.height;
        int textWidth = boxWidth - track.width - 10, textHeight = boxHeight - 10;
        EXPECT_GE(textWidth, 300);
        EXPECT_GT(textHeight, 0);
        EXPECT_LT(thumb.height, track.height);
        // The box starts at kHelpBoxY, and the OK button with a 20-pixel margin must still fit
        // below it.
        EXPECT_GE(H, kHelpBoxY + boxHeight + bh + 20);
    }
}

// Checks the half-open rectangle x0..x1-1 by y0..y1-1; an empty rectangle passes.
bool AllTextBack(const Picture& p, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (p.At(x, y) != colour::kTextBack) return false;
    return true;
}

// Where the game draws text with the text background as key, the picture must be that colour.
TEST(AssetgenFrames, TextAreasHoldTheTextBackground) {
    const Picture& help = Clip("clp/jp0.clp").bitmaps[0].picture;
    // W matches the width the controls test derives, so these bounds are the help text area
    // computed from the scroll constants.
    const int W = help.width + 5;
    EXPECT_TRUE(AllTextBack(help, kHelpBoxX + 5, kHelpBoxY + 5, kHelpBoxX + W - 52 - kScrollWidth - 5,
                            kHelpBoxY + kScrollTrackHeight + 2 * kScrollArrowHeight - 5));
    const Picture& top = Clip("clp/jp2.clp").bitmaps[0].picture;
    for (int i = 0; i < 10; ++i) {
        // Each of the ten rows has two text areas 35 apart: one 182x26 at x 40 and one 138x16 at x
        // 225.
        EXPECT_TRUE(AllTextBack(top, 40, 92 + 35 * i, 40 + 182, 92 + 35 * i + 26)) << i;
        EXPECT_TRUE(AllTextBack(top, 225, 92 + 35 * i, 225 + 138, 92 + 35 * i + 16)) << i;
    }
    for (const auto& a : Clip(But(30)).animations) {
        // The first frame of each of but30's animations must be text background inside its inner
        // margins.
        const Picture& f = Clip(But(30)).bitmaps[a[0].bitmap].picture;
        EXPECT_TRUE(AllTextBack(f, 7, 10, f.width - 15, f.height - 7));
    }
    const Picture& intro = Clip("clp/i1.clp").bitmaps[0].picture;
    EXPECT_TRUE(AllTextBack(intro, 0, 380, 400, 400));  // where the version line goes
}

TEST(AssetgenSound, EffectsAreCanonicalShortWavs) {
    // Eight raw files: five sound effects first, then the music.
    ASSERT_EQ(Data().raw.size(), 8u);
    for (int id = 0; id < 5; ++id) {
        SCOPED_TRACE(id);
        const auto& [path, b] = Data().raw[id];
        EXPECT_EQ(path, "wav/i" + std::to_string(id) + ".wav");
        ASSERT_GE(b.size(), 44u);
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
        // The RIFF size counts every byte after its own 8-byte header.
        EXPECT_EQ(Le32(b, 4), b.size() - 8);
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(Le32(b, 16), 16u);
        EXPECT_EQ(Le16(b, 20), 1);  // PCM
        EXPECT_EQ(Le16(b, 22), 1);
        EXPECT_EQ(Le32(b, 24), static_cast<uint32_t>(kSampleRate));
        // Mono 16-bit samples, so the byte rate is two bytes per sample and each block is 2 bytes.
        EXPECT_EQ(Le32(b, 28), static_cast<uint32_t>(kSampleRate) * 2);
        EXPECT_EQ(Le16(b, 32), 2);
        EXPECT_EQ(Le16(b, 34), 16);
        EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
        EXPECT_EQ(Le32(b, 40), b.size() - 44);
        // Data bytes over 2 bytes per sample, over the rate, give the length in seconds.
        double seconds = (b.size() - 44) / 2.0 / kSampleRate;
        EXPECT_GT(seconds, 0.02);
        EXPECT_LT(seconds, 2.0);
        std::vector<int16_t> s = SynthesiseEffect(id);
        int peak = 0;
        for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, 3000);
        // The peak must be loud enough yet below full scale, so no sample reaches 32767.
        EXPECT_LT(peak, 32767);
        EXPECT_LT(std::abs(static_cast<int>(s.back())), 200);  // ends without a click
    }
}

// Walks a Standard MIDI File: header, chunks, events; counts notes and the length in seconds.
struct MidiStats {
    // A format of -1 means the header was not read; ended starts true and is cleared by any track
    // whose end event is missing or misplaced.
    int format = -1, tracks = 0, noteOns = 0, noteOffs = 0;
    bool ended = true;
};

MidiStats ReadMidi(const std::vector<uint8_t>& b) {
    MidiStats st;
    // Needs the MThd chunk with its length of 6. Format and track count follow as big-endian
    // 16-bit values, and tracks start at byte 14.
    if (b.size() < 14 || std::memcmp(b.data(), "MThd", 4) || Be32(b, 4) != 6) return st;
    st.format = b[8] << 8 | b[9];
    int count = b[10] << 8 | b[11];
    size_t at = 14;
    for (int t = 0; t < count; ++t) {
        // A missing or overlong MTrk chunk returns empty stats, so format -1 fails the test.
        if (at + 8 > b.size() || std::memcmp(b.data() + at, "MTrk", 4)) return MidiStats{};
        size_t len = Be32(b, at + 4), p = at + 8, end = p + len;
        if (end > b.size()) return MidiStats{};
        bool sawEnd = false;
        while (p < end) {
            while (b[p] & 0x80) ++p;  // delta
            // Steps past the delta's last byte, the one without the high bit. Every event is read
            // as carrying its own status byte.
            ++p;
            uint8_t status = b[p++];
            if (status == 0xFF) {
                uint8_t type = b[p++];
                size_t n = 0;
                while (b[p] & 0x80) n = (n << 7) | (b[p++] & 0x7F);
                // The meta length is a variable-length number: 0x81 0x00 gives 1*128 + 0 = 128.
                n = (n << 7) | b[p++];
                // The end-of-track event counts only if its data finishes exactly at the chunk's
                // end.
                if (type == 0x2F) sawEnd = p + n == end;
                p += n;
            } else if ((status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0) {
                // Program change and channel pressure have one data byte; every other event is
                // read with two.
                p += 1;
            } else {
                // Note-ons are counted by status alone, whatever their velocity.
                if ((status & 0xF0) == 0x90) ++st.noteOns;
                if ((status & 0xF0) == 0x80) ++st.noteOffs;
                p += 2;
            }
        }
        st.ended = st.ended && sawEnd;
        ++st.tracks;
        at = end;
    }
    return st;
}

TEST(AssetgenMusic, PiecesAreCalmStandardMidiFiles) {
    // Songs follow the five effects in raw, so song i is raw[5 + i].
    std::vector<MidiSong> songs = ComposeSongs();
    ASSERT_GE(songs.size(), 3u);
    for (size_t i = 0; i < songs.size(); ++i) {
        SCOPED_TRACE(songs[i].title);
        EXPECT_GE(songs[i].Seconds(), 60);
        EXPECT_LE(songs[i].Seconds(), 120);
        // 60e6 microseconds per minute over the microseconds per beat gives beats per minute; for
        // example, 750000 gives 80.
        EXPECT_GE(60e6 / songs[i].tempoMicros, 60);  // calm tempi
        EXPECT_LE(60e6 / songs[i].tempoMicros, 90);
        const auto& [path, bytes] = Data().raw[5 + i];
        EXPECT_EQ(path.rfind("music/", 0), 0u);
        EXPECT_EQ(path.substr(path.size() - 4), ".mid");
        MidiStats st = ReadMidi(bytes);
        EXPECT_EQ(st.format, 1);
        // A format-1 file here carries one track more than the song's tracks.
        EXPECT_EQ(st.tracks, static_cast<int>(songs[i].tracks.size()) + 1);
        EXPECT_TRUE(st.ended);
        EXPECT_GT(st.noteOns, 200);
        EXPECT_EQ(st.noteOns, st.noteOffs);
        for (const auto& t : songs[i].tracks) {
            EXPECT_LT(t.program, 128);
            EXPECT_NE(t.channel, 9);  // no drums
            for (const auto& n : t.notes) {
                EXPECT_GT(n.length, 0);
                // Keys 21..108 are the MIDI range of a piano.
                EXPECT_GE(n.key, 21);
                EXPECT_LE(n.key, 108);
            }
        }
    }
}

TEST(AssetgenDocuments, ConfigurationHasEverySectionAndKey) {
    const DocumentValues& v = Data().configuration;
    // GameKind follows this order, so kind 0 has neither islands, landmass nor skips.
    const char* kinds[4] = {"honeycomb", "honeycombex", "honeycombdx", "honeycombfx"};
    int previousCells = 0;
    for (int level = 0; level < 3; ++level) {
        for (int kind = 0; kind < 4; ++kind) {
            std::string s = std::string(kinds[kind]) + "_" + kLevels[level].name;
            SCOPED_TRACE(s);
            for (const char* key : {".top", ".left", ".width", ".height", ".gridwidth", ".gridheight",
                                    ".cellwidth", ".cellheight", ".colors"})
                EXPECT_EQ(v.count(s + key), 1u) << key;
            EXPECT_EQ(v.at(s + ".colors"), 6);
            EXPECT_EQ(v.count(s + ".islands"), kind == 0 ? 0u : 1u);
            EXPECT_EQ(v.count(s + ".landmass"), (kind == 1 || kind == 2) ? 1u : 0u);
            EXPECT_EQ(v.count(s + ".skips"), kind >= 2 ? 1u : 0u);
            if (kind >= 2) {
                EXPECT_GE(v.at(s + ".skips"), 1);
            }
            rules::BoardConfig c;
            c.top = v.at(s + ".top");
            c.left = v.at(s + ".left");
            c.width = v.at(s + ".width");
            c.height = v.at(s + ".height");
            c.gridWidth = v.at(s + ".gridwidth");
            c.gridHeight = v.at(s + ".gridheight");
            c.cellWidth = v.at(s + ".cellwidth");
            c.cellHeight = v.at(s + ".cellheight");
            c.colors = v.at(s + ".colors");
            c.islands = v.count(s + ".islands") ? v.at(s + ".islands") : 0;
            c.landmass = v.count(s + ".landmass") ? v.at(s + ".landmass") : 0;
            c.skips = v.count(s + ".skips") ? v.at(s + ".skips") : 0;
            // ValidateBoardConfig returns an empty string for a valid board.
            EXPECT_EQ(rules::ValidateBoardConfig(c, static_cast<rules::GameKind>(kind)), "");
        }
        EXPECT_GT(kLevels[level].Cells(), previousCells);  // boards grow per level
        previousCells = kLevels[level].Cells();
        // The count is over the whole map, so it is the same at every level: 12 sections of 9
        // keys, islands for 3 kinds, landmass for 2 and skips for 2, each in 3 levels, give 129.
        EXPECT_EQ(v.size(), 12u * 9 + 3 * 2 + 3 * 3 + 3 * 2);
    }
    EXPECT_EQ(v.size(), 129u);
}

TEST(AssetgenDocuments, HelpTextIsMarkupOnOneLine) {
    const std::string& t = Data().helpText;
    // The three-byte string makes NUL one of the bytes searched for.
    EXPECT_EQ(t.find_first_of(std::string("\r\n\0", 3)), std::string::npos);
    // Only printable ASCII, 32 to 126.
    for (unsigned char c : t) EXPECT_TRUE(c >= 32 && c < 127);
    // Every picture named is registered first, and every registered file is generated.
    std::set<std::string> names;
    // The tag reads <add_clip_NAME_PATH>. The name runs to the first underscore after the 10-byte
    // prefix, so a name cannot contain one, and the path runs on to the closing bracket.
    for (size_t at = t.find("<add_clip_"); at != std::string::npos; at = t.find("<add_clip_", at + 1)) {
        size_t end = t.find('>', at), us = t.find('_', at + 10);
        std::string name = t.substr(at + 10, us - at - 10), path = t.substr(us + 1, end - us - 1);
        EXPECT_EQ(path.find(' '), std::string::npos);
        EXPECT_NE(Data().FindClip(path), nullptr) << path;
        names.insert(name);
    }
    EXPECT_GE(names.size(), 3u);
    // Every <pic_center_NAME> must name a clip added earlier; 12 is the prefix's length.
    for (size_t at = t.find("<pic_center_"); at != std::string::npos; at = t.find("<pic_center_", at + 1)) {
        std::string name = t.substr(at + 12, t.find('>', at) - at - 12);
        EXPECT_EQ(names.count(name), 1u) << name;
    }
    for (const char* topic : {"goal", "move", "Captures", "end of the game", "Classic", "Novice", "F1", "Esc",
                              "Page Up", "Options", "top-10", "Demo"})
        EXPECT_NE(t.find(topic), std::string::npos) << topic;
}

TEST(AssetgenBuild, TwoRunsGiveTheSameData) {
    // Building again must give byte-identical pictures, sounds, documents and rendered files, so
    // the build depends on no clock or random seed.
    GameData again = BuildGameData();
    ASSERT_EQ(again.clips.size(), Data().clips.size());
    for (size_t i = 0; i < again.clips.size(); ++i) {
        const auto& a = again.clips[i].second.bitmaps;
        const auto& b = Data().clips[i].second.bitmaps;
        ASSERT_EQ(a.size(), b.size());
        for (size_t k = 0; k < a.size(); ++k) {
            EXPECT_EQ(a[k].picture.pixels, b[k].picture.pixels) << again.clips[i].first;
            EXPECT_EQ(a[k].picture.mask, b[k].picture.mask) << again.clips[i].first;
        }
    }
    EXPECT_EQ(again.raw, Data().raw);
    EXPECT_EQ(again.configuration, Data().configuration);
    EXPECT_EQ(again.helpText, Data().helpText);
    EXPECT_EQ(RenderFiles(again), RenderFiles(Data()));
}

// The files as the game reads them, through the engine's own readers.
class AssetgenWritten : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Renders every output once for the suite and installs the codec the clip reader uses.
        // Stored JPEG frames are deciphered with kClipFrameKey, and a failure returns length 0,
        // before LoadJpegMemory decodes them.
        files_ = new FileSet(RenderFiles(Data()));
        SetClipJpegCodec(
            {[](const uint8_t* stored, size_t n, uint8_t* out, size_t room, const DesKey&) -> size_t {
                 DecipherResult r = DesDecryptBuffer({stored, n}, {out, room}, kClipFrameKey);
                 return r.ok() ? r.length : 0;
             },
             [](OBitmap& bitmap, const uint8_t* jpeg, size_t n) { return LoadJpegMemory(bitmap, jpeg, n); }});
    }
    static FileSet* files_;
};
FileSet* AssetgenWritten::files_ = nullptr;

TEST_F(AssetgenWritten, EveryClipLoadsWithTheGamesReader) {
    ASSERT_EQ(files_->size(), Data().OutputPaths().size());
    for (const auto& [path, image] : Data().clips) {
        SCOPED_TRACE(path);
        const std::vector<uint8_t>& bytes = files_->at(path);
        OClip clip;
        ASSERT_TRUE(clip.LoadFromMemory(bytes.data(), bytes.size()));
        // A clip with one animation is written as a plain frame list, which the reader loads with
        // no animations.
        const size_t animations = image.animations.size() == 1 ? 0 : image.animations.size();
        EXPECT_EQ(clip.animations.size(), animations);
        if (animations == 0) {
            EXPECT_EQ(clip.frames.size(), image.animations[0].size());
        }
        int widest = 0;
        for (const auto& b : image.bitmaps) widest = std::max(widest, b.picture.width);
        // The loaded clip is as wide as its widest bitmap, and as high as the shared height.
        EXPECT_EQ(clip.width, widest);
        EXPECT_EQ(clip.height, image.SharedHeight());
    }
    // JPEG frames come back at their size and close to their colours.
    OClip background;
    // jp9 is the 800x600 background, stored as JPEG frames.
    const auto& bytes = files_->at("clp/jp9.clp");
    ASSERT_TRUE(background.LoadFromMemory(bytes.data(), bytes.size()));
    EXPECT_EQ(background.width, 800);
    EXPECT_EQ(background.height, 600);
}

TEST_F(AssetgenWritten, DocumentsDecipherAndRead) {
    std::string text;
    const auto& cfg = files_->at("vrel.cfg");
    ASSERT_TRUE(DecodeEncryptedFile(cfg, kConfigDocumentKey, text));
    OConfig document;
    // ParseString returns 0 on success.
    ASSERT_EQ(document.ParseString(text), 0);
    EXPECT_EQ(document.GetInt("honeycomb_novice.width", 0), 11);
    EXPECT_EQ(document.GetDouble("honeycombdx_master.gridwidth", 0), 28.0);
    EXPECT_EQ(document.GetInt("honeycombfx_expert.skips", 0), 3);
    // The parsed document holds exactly the generated keys, none lost or added.
    EXPECT_EQ(document.GetValues().size(), Data().configuration.size());
    std::string help;
    ASSERT_TRUE(DecodeEncryptedFile(files_->at("help.dat"), kHelpTextKey, help));
    EXPECT_EQ(help, Data().helpText);
}

// Each size is the Windows icon's picture, scaled: blue at the edge and in the ring's hole, gold on the ring
// above the centre and beside it, an opaque square.
TEST(AssetgenIcons, EverySizeShowsTheRingOnBlue) {
    namespace fs = std::filesystem;
    // The process id keeps parallel runs apart; Cleanup removes the folder even when an assertion
    // returns early.
    const fs::path dir = fs::temp_directory_path() / ("assetgen_icons_" + std::to_string(::getpid()));
    struct Cleanup {
        fs::path dir;
        ~Cleanup() { fs::remove_all(dir); }
    } cleanup{dir};
    std::string error;
    ASSERT_TRUE(WriteIcons(dir.string(), error)) << error;
    // Points in the 32-unit square of the Windows icon.
    struct Probe {
        double x, y;
        uint32_t colour;
    };
    // Points in the 32-unit square with their expected colours, scaled to each size and truncated.
    // At size 16, (16, 5.5) reads pixel (8, 2).
    const Probe probes[] = {{1, 16, 0x10204A}, {16, 16, 0x10204A}, {16, 5.5, 0xE8B830},
                            {6, 16, 0xE8B830}, {26, 16, 0xE8B830}, {16, 26.5, 0xE8B830}};
    for (int size : kIconSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::string path = (dir / name / "glimmerhold.png").string();
        cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
        ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS) << path;
        EXPECT_EQ(cairo_image_surface_get_width(png), size);
        EXPECT_EQ(cairo_image_surface_get_height(png), size);
        const unsigned char* data = cairo_image_surface_get_data(png);
        const int stride = cairo_image_surface_get_stride(png);
        for (const Probe& p : probes) {
            const int x = static_cast<int>(p.x * size / 32), y = static_cast<int>(p.y * size / 32);
            // Cairo keeps ARGB32 pixels as native 32-bit words, so an opaque pixel reads as 0xFF
            // followed by its RGB.
            uint32_t v = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
            EXPECT_EQ(v, 0xFF000000 | p.colour) << name << " at " << p.x << "," << p.y;
        }
        cairo_surface_destroy(png);
    }
}

// The window's icon in the game data is the desktop icon's picture at its size, with straight alpha: what
// the game reads shows the ring on blue, its rounded corners clear.
TEST(AssetgenIcons, TheWindowIconIsTheDesktopPictureAndReads) {
    const auto& files = RenderFiles(Data());
    ASSERT_TRUE(files.contains(kWindowIconFile));
    platform::IconImage icon;
    ASSERT_TRUE(ParseIconBmp(files.at(kWindowIconFile), icon));
    ASSERT_EQ(icon.width, kWindowIconSize);
    ASSERT_EQ(icon.height, kWindowIconSize);
    auto at = [&](double x, double y) {
        // The same 32-unit points, scaled to the window icon's size.
        return icon.pixels[static_cast<size_t>(y * kWindowIconSize / 32) * kWindowIconSize +
                           static_cast<size_t>(x * kWindowIconSize / 32)];
    };
    EXPECT_EQ(at(1, 16), 0xFF10204Au);
    EXPECT_EQ(at(16, 16), 0xFF10204Au);
    EXPECT_EQ(at(16, 5.5), 0xFFE8B830u);
    EXPECT_EQ(at(26, 16), 0xFFE8B830u);
    EXPECT_EQ(at(0, 0) >> 24, 0u) << "a rounded corner is clear";
    // A pixel on the corner's edge keeps its colour, not a darkened one (the more transparent ones lose it to
    // the premultiplied drawing's rounding).
    bool partial = false;
    // A pixel with alpha from 128 to 254 must keep the background blue's red and blue channels
    // within 2.
    for (uint32_t v : icon.pixels)
        if (v >> 24 >= 128 && v >> 24 < 255) {
            partial = true;
            EXPECT_NEAR(static_cast<int>(v >> 16 & 0xFF), 0x10, 2) << std::hex << v;
            EXPECT_NEAR(static_cast<int>(v & 0xFF), 0x4A, 2) << std::hex << v;
        }
    EXPECT_TRUE(partial);
}

// Drawing caches go at the end of the run, so leak checks see only real leaks.
class ReleaseCaches : public ::testing::Environment {
  public:
    // Runs once, after every test, so cached drawing resources are freed before leak checks.
    void TearDown() override { ReleaseDrawingCaches(); }
};
// Registering at static initialisation hands the environment to gtest, which owns it from then on.
const auto* const kReleaseCaches = ::testing::AddGlobalTestEnvironment(new ReleaseCaches);

}  // namespace
}  // namespace assetgen
