#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/clip/clip.h"
#include "rules/model/board_config.h"

// The board's three picture sets, loaded once by the board screen: 3 levels x 14 cell pictures
// ("clp/set01/subset<level+1>/NNN.clp", plain looks 1-7 then territory looks 8-14), the turn marker and
// counter digits ("clp/set02/001.clp", "002.clp") and the six colour buttons ("clp/set03/001.clp" ..).
// A file that is missing or damaged leaves its picture empty, silently: whatever clones it shows nothing.
class BoardPictureSets {
  public:
    static constexpr int kLevels = rules::kLevelCount;
    static constexpr int kMisc = 2;

    void Load(const std::filesystem::path& folder);
    // Paths relative to the data folder.
    static std::string CellPath(int level, int picture);
    static std::string MiscPath(int picture);
    static std::string ButtonPath(int picture);

    // The cell pictures of a level (0..2; others read as master), the 2 misc and the button pictures.
    std::vector<OClip*> LevelCells(int level) const;
    std::vector<OClip*> Misc() const { return Pointers(misc_, 0, misc_.size()); }
    std::vector<OClip*> Buttons() const { return Pointers(buttons_, 0, buttons_.size()); }

  private:
    static std::vector<OClip*> Pointers(const std::vector<std::unique_ptr<OClip>>& list, size_t from,
                                        size_t count);

    std::vector<std::unique_ptr<OClip>> cells_, misc_, buttons_;
};
