#include "app/game/battle_field.h"

#include <algorithm>
#include <cstdio>

#include "engine/cipher/enciphered_file.h"
#include "engine/cipher/keys.h"
#include "engine/window/fatal.h"
#include "engine/window/window.h"
#include "rules/board/honey_comb.h"
#include "rules/board/honey_comb_variants.h"
#include "rules/model/board_config.h"
#include "toolkit/loaded_pictures.h"

BattleField* gGame = nullptr;

namespace {
constexpr double kDealtWaveSpeed = 5.0;

std::unique_ptr<OClip> LoadPicture(const char* format, int a, int b = 0) {
    char path[64];
    std::snprintf(path, sizeof path, format, a, b);
    auto clip = std::make_unique<OClip>();
    // A picture that does not load stays empty (the board draws nothing for it), whatever the loader kept.
    // One that does is shared with the help text, which shows the cells, instead of being decoded again.
    if (!clip->LoadFromFile(path))
        clip->Clear();
    else
        KeepLoadedPicture(path, clip.get());
    return clip;
}

std::vector<OClip*> Pointers(const std::vector<std::unique_ptr<OClip>>& set, size_t from, size_t count) {
    std::vector<OClip*> out;
    for (size_t i = from; i < from + count && i < set.size(); ++i) out.push_back(set[i].get());
    return out;
}
}  // namespace

std::string GameKindName(int kind, int level) {
    const char* k = kind == 0   ? "honeycomb"
                    : kind == 1 ? "honeycombex"
                    : kind == 2 ? "honeycombdx"
                                : "honeycombfx";
    const char* l = level == 0 ? "novice" : level == 1 ? "expert" : "master";
    return std::string(k) + "_" + l;
}

BattleField::BattleField(OWindow* window, int x, int y, int width, int height)
    : AGameWnd(window, x, y, width, height) {
    for (int subset = 1; subset <= rules::kLevelCount; ++subset)
        for (int n = 1; n <= rules::kCellPictures; ++n)
            cellPictures_.push_back(LoadPicture("clp/set01/subset%d/%03d.clp", subset, n));
    for (int n = 1; n <= 2; ++n) miscPictures_.push_back(LoadPicture("clp/set02/%03d.clp", n));
    for (int n = 1; n <= rules::kButtonPictures; ++n)
        buttonPictures_.push_back(LoadPicture("clp/set03/%03d.clp", n));
    std::string text;
    if (!LoadEncryptedFile(kConfigFile, text, kConfigDocumentKey))
        FatalExit("Error loading confiruration.\n Please reinstall.");
    // Only now: started in a folder without the game's data, the game leaves nothing behind there.
    ReadAndRewriteSettings();
    // The first board is always of kind 0 at novice; the saved ones come back with Start.
    GameKind = 0;
    Level = 0;
    config_.ParseText(text.c_str());
    CreateBoard();
}

BattleField::~BattleField() {
    // The rules object removes its clips from this screen, so it goes while the screen is whole.
    board_.reset();
    for (const auto* set : {&cellPictures_, &miscPictures_, &buttonPictures_})
        for (const auto& clip : *set) WithdrawLoadedPicture(clip.get());
}

std::vector<OClip*> BattleField::LevelCellPictures(int level) const {
    level = std::clamp(level, 0, rules::kLevelCount - 1);
    return Pointers(cellPictures_, static_cast<size_t>(level) * rules::kCellPictures, rules::kCellPictures);
}

void BattleField::CreateBoard() {
    board_.reset();
    // The document may hold any number; a rules object must exist at all times.
    const int kind = std::clamp(GameKind, 0, rules::kGameKindCount - 1);
    const int level = std::clamp(Level, 0, rules::kLevelCount - 1);
    board_ = MakeHoneyComb(kind, this, LevelCellPictures(level), Pointers(miscPictures_, 0, 2),
                           Pointers(buttonPictures_, 0, rules::kButtonPictures), &config_,
                           GameKindName(kind, level), Player1Computer, Player2Computer);
    if (board_) board_->SetWaveSpeed(kDealtWaveSpeed);
    ++boardsDealt_;
    // A section the board cannot use (no board, or one dealt without its islands) is told, never left to a
    // blank or changed board.
    if (board_ && !board_->ConfigError().empty() &&
        reportedSectionErrors_.insert(board_->ConfigError()).second)
        ShowErrorMessage("Error in configuration.\n %s.\n Please reinstall.", board_->ConfigError().c_str());
}

void BattleField::ApplySettings() {
    if (board_) board_->SetWaveSpeed(static_cast<double>(GameSpeed));
}

void BattleField::Tick(int elapsedMs) {
    AGameWnd::Tick(elapsedMs);
    if (!board_) return;
    board_->Tick();
    if (!board_->IsGameOver()) return;
    if (!DemoMode && !gNewGameNeeded) {
        // Once per finished game: the dialog makes the game screen not current, and GameOverShown
        // stays set until the next game is dealt.
        if (!GameOverShown) {
            Score = board_->GetScore();
            GameOver();
        }
    } else if (DemoMode) {
        CreateBoard();
        board_->SetComputer(0, true);
        board_->SetComputer(1, true);
    }
}

OClipControl* BattleField::OnMouseMove(int x, int y) {
    OClipControl* control = AGameWnd::OnMouseMove(x, y);
    if (board_) board_->PreviewButton(control);
    return control;
}

OClipControl* BattleField::OnLButtonDown(int x, int y) {
    if (board_) board_->OnBoardClick(x, y);
    return AGameWnd::OnLButtonDown(x, y);
}

void BattleField::OnButtonClick(OClipControl* control) {
    if (board_) board_->OnColorButton(control);
    AGameWnd::OnButtonClick(control);
}

void BattleField::NewGame() {
    AGameWnd::NewGame();
    CreateBoard();
}

void BattleField::StartDemo(bool stash) {
    AGameWnd::StartDemo(stash);
    CreateBoard();
    if (board_) {
        board_->SetComputer(0, true);
        board_->SetComputer(1, true);
    }
}

void BattleField::StashGame() {
    if (board_) board_->SaveState(demoStash_);
}

void BattleField::RestoreStashedGame() {
    CreateBoard();
    if (board_ && demoStash_.HasSection("xgame")) board_->LoadState(demoStash_);
}

int BattleField::MovesMade() {
    return board_ ? board_->moves() : 0;
}

void BattleField::LoadSettings(bool initial) {
    ReadDocument(initial);
    if (!Autosave) {
        gNewGameNeeded = 1;
        return;
    }
    const std::string saved = SavedGame();
    if (saved.empty()) return;
    OConfig doc;
    doc.ParseString(saved);
    CreateBoard();
    // A damaged saved game is refused and the fresh board stays.
    if (board_) board_->LoadState(doc);
}

bool BattleField::SaveSettings() {
    if (!DemoMode && board_) {
        OConfig doc;
        board_->SaveState(doc);
        return WriteDocumentWithBoard(doc.Serialize());
    }
    return WriteDocumentWithBoard(std::nullopt);
}
