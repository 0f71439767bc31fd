/*
 * Builds the data-folder paths of the board's pictures and loads each file into a clip owned here,
 * handing out plain pointers to them by group. Load fills the cell list level by level, so level
 * L's pictures start at L * kCellPictures, which LevelCells relies on.
 */
#include "rules/board/board_pictures.h"

#include <cstdio>

namespace {

std::string Numbered(const char* format, int n) {
    char name[64];
    // snprintf cuts any name longer than 63 characters and always ends it with a null.
    std::snprintf(name, sizeof name, format, n);
    return name;
}

std::unique_ptr<OClip> LoadPicture(const std::filesystem::path& folder, const std::string& name) {
    auto clip = std::make_unique<OClip>();
    // Half a picture would show stray frames: a file that fails is no picture at all.
    if (!clip->LoadFromFile((folder / name).string().c_str())) clip->Clear();
    return clip;
}

}  // namespace

std::string BoardPictureSets::CellPath(int level, int picture) {
    // Level and picture count from 0 but the paths count from 1: level 0, picture 4 gives
    // "clp/set01/subset1/005.clp".
    return "clp/set01/subset" + std::to_string(level + 1) + Numbered("/%03d.clp", picture + 1);
}

std::string BoardPictureSets::MiscPath(int picture) {
    return Numbered("clp/set02/%03d.clp", picture + 1);
}

std::string BoardPictureSets::ButtonPath(int picture) {
    return Numbered("clp/set03/%03d.clp", picture + 1);
}

void BoardPictureSets::Load(const std::filesystem::path& folder) {
    // Load may run again, but clips from an earlier call are deleted here, so their handed-out
    // pointers must not be used afterwards.
    cells_.clear();
    misc_.clear();
    buttons_.clear();
    for (int level = 0; level < kLevels; ++level)
        for (int p = 0; p < rules::kCellPictures; ++p)
            cells_.push_back(LoadPicture(folder, CellPath(level, p)));
    for (int p = 0; p < kMisc; ++p) misc_.push_back(LoadPicture(folder, MiscPath(p)));
    for (int p = 0; p < rules::kButtonPictures; ++p) buttons_.push_back(LoadPicture(folder, ButtonPath(p)));
}

std::vector<OClip*> BoardPictureSets::LevelCells(int level) const {
    // A level out of range reads as the last one: with three levels, -1 or 7 both give level 2.
    if (level < 0 || level >= kLevels) level = kLevels - 1;
    return Pointers(cells_, static_cast<size_t>(level) * rules::kCellPictures, rules::kCellPictures);
}

std::vector<OClip*> BoardPictureSets::Pointers(const std::vector<std::unique_ptr<OClip>>& list, size_t from,
                                               size_t count) {
    std::vector<OClip*> out;
    // The bound on list.size() means a short list gives fewer pointers instead of reading past its
    // end.
    for (size_t i = from; i < from + count && i < list.size(); ++i) out.push_back(list[i].get());
    return out;
}
