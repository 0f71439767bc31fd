/*
 * Runs one game on the board screen around a rules::BoardModel. The constructor validates the
 * configuration section and builds the model, giving it each cell picture's frame count. It then
 * creates a CCell for each hexagon cell, the turn markers, the colour buttons and two score
 * counters, and registers itself as the model's listener last. Tick, presses and clicks go to the
 * model first, then MirrorCells copies every cell state to its clips; the model calls back for
 * sounds, move start and move end. Without a model every operation answers 0, false or -1, or does
 * nothing.
 */
#include "rules/board/honey_comb.h"

#include <algorithm>

#include "engine/random/main_random.h"
#include "engine/sound/sound.h"
#include "platform/clock.h"
#include "rules/board/config_store.h"
#include "toolkit/clip_num.h"

namespace {

struct ButtonPlace {
    double x, y;
};
// Player 0's column on the left, player 1's on the right.
constexpr ButtonPlace kButtonPlaces[12] = {{9, 376},   {25, 398},  {37, 422},  {52, 445},
                                           {66, 468},  {81, 491},  {763, 376}, {748, 398},
                                           {733, 422}, {718, 445}, {704, 468}, {689, 491}};
// Turn marker x for player 0 and player 1, chosen by the current player's low bit.
constexpr double kMarkerX[2] = {10.0, 730.0};
constexpr double kMarkerY = 470.0;
constexpr double kCounterX[2] = {20.0, 675.0};
constexpr double kCounterY = 529.0;
constexpr int kCounterDigits = 4;
constexpr int kCounterSpacing = -12;
constexpr int kCounterDepth = -10;

// Out-of-range indices give null, so short or empty picture lists are accepted everywhere.
const OClip* At(const std::vector<OClip*>& list, size_t i) {
    return i < list.size() ? list[i] : nullptr;
}

// Frames of a fresh clone's current animation: the first animation's, or the plain frames'.
int CloneFrameCount(const OClip* c) {
    // A missing picture counts as 0 frames.
    if (!c) return 0;
    if (!c->animations.empty()) return static_cast<int>(c->animations[0]->frames.size());
    return static_cast<int>(c->frames.size());
}

}  // namespace

// The public constructor always makes the plain game kind; other kinds go through the protected
// one.
CHoneyComb::CHoneyComb(OEngine* screen, std::vector<OClip*> cellPictures, std::vector<OClip*> miscPictures,
                       std::vector<OClip*> buttonPictures, OConfig* config, const std::string& section,
                       int players, int markers, bool player0Computer, bool player1Computer,
                       RandomSource* random)
    : CHoneyComb(screen, std::move(cellPictures), std::move(miscPictures), std::move(buttonPictures), config,
                 section, players, markers, player0Computer, player1Computer, random,
                 rules::GameKind::Plain) {}

CHoneyComb::CHoneyComb(OEngine* screen, std::vector<OClip*> cellPictures, std::vector<OClip*> miscPictures,
                       std::vector<OClip*> buttonPictures, OConfig* config, const std::string& section,
                       int /*players*/, int markers, bool player0Computer, bool player1Computer,
                       RandomSource* random, rules::GameKind kind)
    : screen_(screen),
      cellPictures_(std::move(cellPictures)),
      miscPictures_(std::move(miscPictures)),
      buttonPictures_(std::move(buttonPictures)),
      config_(config),
      markerCount_(markers) {
    if (!random) {
        // Each board deals from the clock's millisecond, not from where the sequence stands.
        SeedMainRandom(platform::SystemMs());
        random = &MainRandom();
    }
    rules::BoardConfig bc;
    if (config_) bc = ReadBoardConfig(*config_, section);
    // A null document is refused before validation. Either message is then prefixed with the
    // section name, and the early return leaves model_ null, which every method checks.
    configError_ = config_ ? rules::ValidateBoardConfig(bc, kind) : "there is no configuration document";
    if (!configError_.empty()) {
        configError_ = "Section " + section + ": " + configError_;
        return;
    }
    model_ = rules::MakeBoardModel(kind, bc, *random);
    // A setup error from the model is recorded, but construction goes on with that model.
    if (!model_->setupError().empty()) configError_ = "Section " + section + ": " + model_->setupError();
    model_->SetComputer(0, player0Computer);
    model_->SetComputer(1, player1Computer);
    rules::PictureFrames frames{};
    // The model learns each cell picture's frame count; a missing picture reports 0.
    for (int p = 0; p < rules::kCellPictures; ++p)
        frames[static_cast<size_t>(p)] = CloneFrameCount(At(cellPictures_, static_cast<size_t>(p)));
    model_->SetPictureFrames(frames);

    BuildCells();
    const rules::HexGeometry& g = model_->geometry();
    // One start cell per player, taken from the geometry.
    zones_ = {{0, g.ZoneCell(0)}, {1, g.ZoneCell(1)}};
    for (int m = 0; m < markerCount_; ++m) {
        const OClip* picture = At(miscPictures_, 0);
        // Each marker is a copy of misc picture 0, or an empty clip when there is none.
        auto marker = picture ? std::make_unique<OClip>(*picture) : std::make_unique<OClip>();
        markers_.push_back(screen_->Add(std::move(marker)));
    }
    for (int i = 0; i < 2 * rules::kButtonPictures; ++i) {
        auto button = std::make_unique<OClipButton>();
        // Buttons i and i + kButtonPictures share picture i % kButtonPictures, one set per column;
        // a missing picture leaves the button without one.
        if (const OClip* picture = At(buttonPictures_, static_cast<size_t>(i % rules::kButtonPictures)))
            button->CloneFrom(picture);
        button->x = kButtonPlaces[i].x;
        button->y = kButtonPlaces[i].y;
        button->z = kButtonDepth;
        button->pixelExact = true;
        buttons_.push_back(screen_->Add<OClipButton>(std::move(button)));
    }
    for (int p = 0; p < 2; ++p) {
        // Both counters draw their digits from misc picture 1 and start on the player's territory
        // size.
        counters_.push_back(std::make_unique<AClipNum>(screen_, At(miscPictures_, 1), 0, kCounterDigits,
                                                       kCounterX[p], kCounterY, kCounterSpacing,
                                                       kCounterDepth));
        UpdateScoreCounter(p);
    }
    UpdateTurnDisplay();
    // Registered only after cells, buttons and counters exist, so the model's callbacks find them.
    model_->SetListener(this);
}

CHoneyComb::~CHoneyComb() {
    // The listener is cleared first, so the model keeps no pointer to this board while its parts
    // are removed.
    if (model_) model_->SetListener(nullptr);
    DeleteCells();
    // Markers and buttons are taken out of the screen by pointer; cells remove their own clips in
    // their destructors.
    for (OClip* m : markers_)
        if (m) screen_->RemoveClip(m, true);
    for (OClipButton* b : buttons_)
        if (b) screen_->RemoveControl(b, true);
    counters_.clear();
}

void CHoneyComb::BuildCells() {
    const rules::HexGeometry& g = model_->geometry();
    const auto& states = model_->cells();
    cells_.clear();
    // cells_ is indexed like the model's cells; a slot stays null where CellPosition refuses the
    // index.
    cells_.resize(static_cast<size_t>(g.size()));
    for (int i = 0; i < g.size(); ++i) {
        double x = 0, y = 0;
        if (!g.CellPosition(i, &x, &y)) continue;
        cells_[static_cast<size_t>(i)] =
            std::make_unique<CCell>(states[static_cast<size_t>(i)], cellPictures_, screen_, x, y, kCellDepth);
    }
    // New cells start with no stop request pending.
    stopClips_ = false;
}

void CHoneyComb::DeleteCells() {
    cells_.clear();
}

void CHoneyComb::MirrorCells() {
    if (!model_) return;
    const auto& states = model_->cells();
    for (size_t i = 0; i < cells_.size(); ++i)
        if (cells_[i]) cells_[i]->Mirror(states[i], cellPictures_);
    // A stop requested through OnCellClipsStopped is applied after the mirror, so the mirrored
    // frames stand but every clip ends stopped.
    if (stopClips_) {
        stopClips_ = false;
        for (auto& cell : cells_)
            if (cell && cell->currentClip()) cell->currentClip()->stopped = true;
    }
}

bool CHoneyComb::ClipsAtRest() const {
    // A cell without a clip counts as at rest.
    for (const auto& cell : cells_)
        if (cell && cell->currentClip() && !cell->currentClip()->stopped) return false;
    return true;
}

int CHoneyComb::CellClipFrame(int cell, int flipFrame) const {
    // Without a cell or a clip, the flip frame the model proposed is returned unchanged.
    if (cell < 0 || cell >= static_cast<int>(cells_.size()) || !cells_[static_cast<size_t>(cell)])
        return flipFrame;
    const CCell& c = *cells_[static_cast<size_t>(cell)];
    return c.currentClip() ? c.ShownFrame() : flipFrame;
}

int CHoneyComb::ButtonIndex(const OClipControl* control) const {
    if (!control) return -1;
    // Controls are matched by pointer; the index is the button's place in buttons_, which also
    // selects its colour.
    for (size_t b = 0; b < buttons_.size(); ++b)
        if (buttons_[b] && static_cast<const OClipControl*>(buttons_[b]) == control)
            return static_cast<int>(b);
    return -1;
}

// ---- the board screen's operations

int CHoneyComb::GetScore() const {
    return model_ ? model_->GetScore() : 0;
}

bool CHoneyComb::IsGameOver() const {
    return model_ && model_->IsGameOver();
}

void CHoneyComb::SaveState(OConfig& doc) const {
    if (!model_) return;
    ConfigKeyValueStore store(doc);
    model_->SaveState(store);
}

bool CHoneyComb::LoadState(OConfig& doc) {
    if (!model_) {
        loadError_ = configError_;
        return false;
    }
    ConfigKeyValueStore store(doc);
    loadError_.clear();
    if (!model_->LoadState(store, &loadError_)) return false;
    DeleteCells();
    BuildCells();
    for (int p = 0; p < 2; ++p) UpdateScoreCounter(p);
    UpdateTurnDisplay();
    return true;
}

void CHoneyComb::Tick() {
    // Depth sorting happens every tick, with or without a model.
    screen_->SortClipsByDepth();
    if (!model_) return;
    bool atRest = ClipsAtRest();
    // A move's wave waits while any cell clip still runs; the wait counter grows only on such
    // ticks and restarts on any other.
    if (model_->phase() == rules::GamePhase::MoveWave && model_->waitFlag() && !atRest) {
        // After kMaxPreviewWaitTicks waiting ticks, 100, every clip is put on frame 0 and stopped,
        // and the model is told the clips rest.
        if (++waitTicks_ >= kMaxPreviewWaitTicks) {
            for (auto& cell : cells_) {
                OClip* clip = cell ? cell->currentClip() : nullptr;
                if (!clip) continue;
                clip->SetFrame(0, -1);
                clip->stopped = true;
            }
            atRest = true;
        }
    } else {
        waitTicks_ = 0;
    }
    model_->Tick(atRest);
    // The model steps first; the clips then follow its new states.
    MirrorCells();
}

bool CHoneyComb::OnColorButton(OClipControl* button) {
    const int b = ButtonIndex(button);
    if (!model_ || b < 0) return false;
    // Clips are mirrored at once so the move's start shows within the same call.
    const bool played = model_->OnColorButton(b);
    MirrorCells();
    return played;
}

bool CHoneyComb::OnBoardClick(int x, int y) {
    if (!model_) return false;
    const bool played = model_->OnBoardClick(x, y);
    MirrorCells();
    return played;
}

void CHoneyComb::PreviewButton(OClipControl* control) {
    if (!model_ || model_->phase() != rules::GamePhase::AwaitingMove) return;
    const int b = ButtonIndex(control);
    if (b >= 0) {
        // With six colours, button 8 previews colour 8 % 6 = 2.
        PreviewColor(b % model_->colors());
        return;
    }
    // Off the buttons each clip gets a stop action on frame 0, so a running preview halts when it
    // returns there instead of jumping.
    for (auto& cell : cells_)
        if (cell && cell->currentClip()) cell->currentClip()->SetFrameScript(kFrameStop, 0, 0, 0, 0);
}

void CHoneyComb::PreviewColor(int c) {
    if (!model_ || model_->phase() != rules::GamePhase::AwaitingMove) return;
    // absorbed may be shorter than cells_; indices past its end count as not absorbed.
    const std::vector<bool> absorbed = model_->PreviewCells(c);
    for (size_t i = 0; i < cells_.size(); ++i) {
        OClip* clip = cells_[i] ? cells_[i]->currentClip() : nullptr;
        if (!clip) continue;
        if (i < absorbed.size() && absorbed[i]) {
            // An absorbed cell runs with a next-frame action on frame 0, so it loops; any other is
            // stopped and put on frame 0.
            clip->stopped = false;
            clip->SetFrameScript(kFrameNext, 0, 0, 0, 0);
        } else {
            clip->SetFrameScript(kFrameStop, 0, 0, 0, 0);
            clip->SetFrame(0, -1);
        }
    }
}

bool CHoneyComb::IsColorFree(int c) const {
    return model_ && model_->IsColorFree(c);
}

int CHoneyComb::CountPlayableCells() const {
    return model_ ? model_->CountPlayableCells() : 0;
}

// ---- geometry

bool CHoneyComb::IndexToColRow(int i, int* col, int* row) const {
    return model_ && model_->geometry().IndexToColRow(i, col, row);
}

int CHoneyComb::ColRowToIndex(int col, int row) const {
    return model_ ? model_->geometry().ColRowToIndex(col, row) : -1;
}

double CHoneyComb::CellX(int col, int row) const {
    return model_ ? model_->geometry().CellX(col, row) : 0;
}

double CHoneyComb::CellY(int col, int row) const {
    return model_ ? model_->geometry().CellY(col, row) : 0;
}

bool CHoneyComb::CellPosition(int i, double* x, double* y) const {
    return model_ && model_->geometry().CellPosition(i, x, y);
}

int CHoneyComb::CellAtPoint(int x, int y) const {
    return model_ ? model_->geometry().CellAtPoint(x, y) : -1;
}

// ---- display

void CHoneyComb::UpdateTurnDisplay() {
    if (!model_) return;
    const int p = model_->currentPlayer();
    if (!markers_.empty() && markers_[0]) {
        OClip* m = markers_[0];
        // p & 1 keeps the index inside kMarkerX; z is kCellDepth - 1, that is -11.
        m->x = kMarkerX[p & 1];
        m->y = kMarkerY;
        m->z = kCellDepth - 1;
    }
    // Button i is shown only while colour i % colors is free.
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i])
            screen_->SetClipVisible(buttons_[i], model_->IsColorFree(static_cast<int>(i) % model_->colors()));
}

void CHoneyComb::UpdateScoreCounter(int player) {
    if (!model_ || player < 0 || player >= static_cast<int>(counters_.size())) return;
    // The counter shows the player's territory size.
    counters_[static_cast<size_t>(player)]->SetValue(model_->TerritorySize(player), false);
}

void CHoneyComb::ClearCellMarks() {
    // Stops the clips only; the model's cell states and marks stay as they are.
    for (auto& cell : cells_)
        if (cell && cell->currentClip()) cell->currentClip()->stopped = true;
}

AClipNum* CHoneyComb::scoreCounter(int player) const {
    if (player < 0 || player >= static_cast<int>(counters_.size())) return nullptr;
    return counters_[static_cast<size_t>(player)].get();
}

// ---- fields

int CHoneyComb::moves() const {
    if (!model_) return 0;
    // For example, a restored game with 0 finished moves that has begun reports 1.
    return std::max(model_->moves(), model_->HasBegun() ? 1 : 0);
}

bool CHoneyComb::IsComputer(int player) const {
    return model_ && model_->IsComputer(player);
}

void CHoneyComb::SetComputer(int player, bool on) {
    if (model_) model_->SetComputer(player, on);
}

double CHoneyComb::waveSpeed() const {
    return model_ ? model_->wave().speed : 0;
}

double CHoneyComb::initialWaveSpeed() const {
    return model_ ? model_->initialWaveSpeed() : 0;
}

void CHoneyComb::SetWaveSpeed(double speed) {
    if (model_) model_->SetWaveSpeed(speed);
}

// ---- what the model asks of the screen

void CHoneyComb::OnSound(int effect) {
    gSound.Play(effect, false);
}

void CHoneyComb::OnMoveAnimationStarted() {
    // A picture still running from a hover preview halts when it comes back to frame 0.
    for (auto& cell : cells_)
        if (cell && cell->currentClip()) cell->currentClip()->SetFrameScript(kFrameStop, 0, 0, 0, 0);
}

void CHoneyComb::OnMoveEnded(int mover) {
    // Cells are mirrored before counter and marker change, so the redraw below shows them
    // together.
    MirrorCells();
    UpdateScoreCounter(mover);
    UpdateTurnDisplay();
    // The screen's own tick, not the board screen's (which would tick the rules again): redraws at once.
    screen_->OEngine::Tick(0);
}
