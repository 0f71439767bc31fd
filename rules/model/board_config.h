#pragma once
#include <string>

namespace rules {

enum class GameKind { Plain = 0, FixedIslands = 1, GrowingIslands = 2, ChangingIslands = 3 };
inline constexpr int kGameKindCount = 4;
inline constexpr int kLevelCount = 3;  // novice, expert, master

// Key suffixes of a board section in the configuration document; the key is the section name followed by one.
namespace config_keys {
inline constexpr const char* kTop = ".top";
inline constexpr const char* kLeft = ".left";
inline constexpr const char* kWidth = ".width";
inline constexpr const char* kHeight = ".height";
inline constexpr const char* kGridWidth = ".gridwidth";    // read as a double
inline constexpr const char* kGridHeight = ".gridheight";  // read as a double
inline constexpr const char* kCellWidth = ".cellwidth";
inline constexpr const char* kCellHeight = ".cellheight";
inline constexpr const char* kColors = ".colors";
inline constexpr const char* kIslands = ".islands";    // kinds 1, 2, 3
inline constexpr const char* kLandmass = ".landmass";  // kinds 1, 2
inline constexpr const char* kSkips = ".skips";        // kinds 2, 3
}  // namespace config_keys

// Section names are one of these, "_", and one of the level names.
inline constexpr const char* kSectionKinds[kGameKindCount] = {"honeycomb", "honeycombex", "honeycombdx",
                                                              "honeycombfx"};
inline constexpr const char* kSectionLevels[kLevelCount] = {"novice", "expert", "master"};
std::string SectionName(GameKind kind, int level);

// Screen layout the board has to keep clear of (inside platform::kScreenWidth x kScreenHeight).
// Colour buttons, turn markers and score counters: left and right lower corners.
inline constexpr int kLeftPanelRight = 120;
inline constexpr int kRightPanelLeft = 680;
inline constexpr int kPanelTop = 376;
// The number of colour-button pictures; a section must use exactly this many colours.
inline constexpr int kButtonPictures = 6;
// Cell pictures per level: plain 0..6 and territory look 7..13.
inline constexpr int kCellPictures = 14;
inline constexpr int kTerritoryPictureOffset = 7;
// Largest board the 4-digit counters can count.
inline constexpr int kMaxCells = 9999;
inline constexpr int kMaxSide = 255;
inline constexpr int kMaxIslandSeeds = 64;

// A board section's values, as read from the configuration document (missing keys read as 0).
struct BoardConfig {
    int top = 0;
    int left = 0;
    int width = 0;
    int height = 0;
    double gridWidth = 0;
    double gridHeight = 0;
    int cellWidth = 0;
    int cellHeight = 0;
    int colors = 0;
    int islands = 0;
    int landmass = 0;
    int skips = 0;
};

// Empty when the section can make a board of this kind on the 800x600 screen, else the reason.
std::string ValidateBoardConfig(const BoardConfig& config, GameKind kind);
// The same checks without the screen and colour-count rules, for boards that are never shown (tests,
// benches): 3 <= colors <= 6 and a well-formed hexagon.
std::string ValidateBoardShape(const BoardConfig& config, GameKind kind);

}  // namespace rules
