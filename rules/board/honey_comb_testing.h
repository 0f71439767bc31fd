#pragma once
// Fixtures for the board-screen tests: clip files written with the clip writer into a temporary data
// folder, a configuration section, and a way to read back which picture and frame a clip shows.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/clip/clip_writer.h"
#include "engine/document/config.h"
#include "rules/board/board_pictures.h"
#include "rules/model/board_config.h"
#include "rules/model/board_config_testing.h"

namespace boardtest {

// Cell picture p, frame f is one solid colour that names both.
inline uint32_t CellColour(int picture, int frame) {
    return static_cast<uint32_t>((picture + 1) * 0x10) << 16 | static_cast<uint32_t>(frame * 0x10) << 8 |
           0x40;
}

struct Shown {
    int picture = -1, frame = -1;
    bool operator==(const Shown&) const = default;
};

// What a cell clip shows, read from its current image.
inline Shown ShownBy(const OClip* clip) {
    if (!clip || !clip->Current()) return {};
    const uint32_t rgb = clip->Current()->PixelAt(0, 0);
    return {static_cast<int>(rgb >> 16) / 0x10 - 1, static_cast<int>((rgb >> 8) & 0xFF) / 0x10};
}

class DataFolder {
  public:
    DataFolder() {
        // A fresh folder per fixture: the clock and a counter keep parallel tests apart.
        static int counter = 0;
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = std::filesystem::temp_directory_path() /
                ("gh_board_" + std::to_string(stamp) + "_" + std::to_string(++counter));
        std::error_code ec;
        std::filesystem::create_directories(path_, ec);
    }
    ~DataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

    // One animation of frames solid frames of w x h; past the last frame the animation wraps to frame 0.
    void WriteCellPicture(int level, int picture, int frames, int w = 20, int h = 23) {
        clipfile::ClipWriter writer;
        auto& anim = writer.AddAnimation();
        for (int f = 0; f < frames; ++f) {
            clipfile::ClipFrame frame;
            frame.bitmap =
                writer.AddSolid(static_cast<uint32_t>(w), static_cast<uint32_t>(h), CellColour(picture, f));
            frame.colorKey = kFrameKeyNone;
            anim.push_back(frame);
        }
        Write(writer, BoardPictureSets::CellPath(level, picture));
    }
    // The whole set: 14 cell pictures per level, the marker, ten digits and six three-picture buttons.
    void WriteAll(int frames = 8) {
        for (int level = 0; level < BoardPictureSets::kLevels; ++level)
            for (int p = 0; p < rules::kCellPictures; ++p) WriteCellPicture(level, p, frames);
        clipfile::ClipWriter marker;
        marker.AddSolid(12, 12, 0xFFFF00);
        Write(marker, BoardPictureSets::MiscPath(0));
        clipfile::ClipWriter digits;
        for (int d = 0; d < 10; ++d) {
            auto& anim = digits.AddAnimation();
            clipfile::ClipFrame frame;
            frame.bitmap = digits.AddSolid(16, 20, 0x000100u * static_cast<uint32_t>(d + 1));
            frame.colorKey = kFrameKeyNone;
            anim.push_back(frame);
        }
        Write(digits, BoardPictureSets::MiscPath(1));
        for (int b = 0; b < rules::kButtonPictures; ++b) {
            clipfile::ClipWriter button;
            for (int picture = 0; picture < 3; ++picture) {
                auto& anim = button.AddAnimation();
                clipfile::ClipFrame frame;
                frame.bitmap = button.AddSolid(14, 14, 0x200000u * static_cast<uint32_t>(b + 1) + picture);
                frame.colorKey = kFrameKeyNone;
                anim.push_back(frame);
            }
            Write(button, BoardPictureSets::ButtonPath(b));
        }
    }

    // Every cell picture of a level from one writer.
    void WriteEveryCellPicture(int level, const clipfile::ClipWriter& writer) {
        for (int p = 0; p < rules::kCellPictures; ++p) Write(writer, BoardPictureSets::CellPath(level, p));
    }

  private:
    void Write(const clipfile::ClipWriter& writer, const std::string& name) {
        const auto file = path_ / name;
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(writer.WriteFile(file.string())) << name;
    }
    std::filesystem::path path_;
};

// A configuration document holding one section with these values (added to what it holds).
inline void PutSection(OConfig& doc, const std::string& section, const rules::BoardConfig& c) {
    const std::string all = doc.Serialize() + rules::testing::SectionText(section, c);
    ASSERT_EQ(doc.ParseString(all), 0) << all;
}

}  // namespace boardtest
