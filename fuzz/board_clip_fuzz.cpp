// Clip files as the board's pictures, on a shown board screen that ticks and redraws. The first byte picks
// the game kind (bits 0-1) and which pictures the file replaces (bit 2 every cell picture, bit 3 every
// colour button, bit 4 the marker and the counter digits; none set: all three); the rest is the clip file,
// its JPEG blocks under the game's cipher or the stand-in one. Player 0 hovers over a button and the board
// before each of its moves, player 1 is the computer. Whatever the file's scripts do, no clip the board holds
// may leave the screen under it, and the board takes every clip it added back out when it goes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/clip/clip.h"
#include "engine/clip/jpeg_codec_testing.h"
#include "rules/board/honey_comb_variants.h"
#include "rules/board/memory_pictures_testing.h"
#include "rules/model/board_config_testing.h"
#include "toolkit/clip_num.h"

namespace {

// Every clip the board holds is on the screen.
bool HoldersOnScreen(const OEngine& screen, const CHoneyComb& board) {
    std::unordered_set<const OClip*> on;
    for (const auto& c : screen.Clips()) on.insert(c.get());
    // A clip without pictures stays with the widget that made it, never on the screen.
    const auto ok = [&](const OClip* c) { return !c || !c->HasPictures() || on.count(c) != 0; };
    for (const auto& cell : board.cells())
        if (cell && !ok(cell->currentClip())) return false;
    for (const OClip* b : board.colorButtons())
        if (!ok(b)) return false;
    for (const OClip* m : board.turnMarkers())
        if (!ok(m)) return false;
    for (int p = 0; p < 2; ++p)
        for (const OClip* d : board.scoreCounter(p)->digits)
            if (!ok(d)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fakejpeg::UseGameCipherFirst();
    if (size < 1) return 0;
    const int kind = data[0] & 3;
    int which = data[0] >> 2 & 7;
    if (which == 0) which = 7;
    OClip file;
    if (!file.LoadFromMemory(data + 1, size - 1)) return 0;

    static boardtest::MemoryPictures pictures(20, 23);
    std::vector<OClip*> cells = boardtest::MemoryPictures::Of(pictures.cells);
    std::vector<OClip*> buttons = boardtest::MemoryPictures::Of(pictures.buttons);
    std::vector<OClip*> misc = boardtest::MemoryPictures::Of(pictures.misc);
    const std::pair<int, std::vector<OClip*>*> sets[] = {{1, &cells}, {2, &buttons}, {4, &misc}};
    for (const auto& [bit, set] : sets)
        if (which & bit)
            for (OClip*& p : *set) p = &file;

    static OEngine screen(nullptr, 0, 0, 800, 600);
    static OEngine* current = nullptr;
    static const bool shown = screen.Show(&current);  // a screen draws only once shown
    (void)shown;
    screen.redrawMode = OEngine::kRedrawDirty;

    OConfig config;
    const auto k = static_cast<rules::GameKind>(kind);
    const std::string section = rules::SectionName(k, 0);
    config.ParseString(rules::testing::SectionText(section, rules::testing::LevelConfig(0, k)));
    LcgRandomSource random(7);
    auto board = MakeHoneyComb(kind, &screen, cells, misc, buttons, &config, section, false, true, &random);
    const auto step = [&] {
        screen.Tick(30);
        board->Tick();
        if (!HoldersOnScreen(screen, *board)) __builtin_trap();
    };
    const auto& colour = board->colorButtons();
    for (int t = 0; t < 200 && !board->IsGameOver(); ++t) {
        step();
        if (board->currentPlayer() != 0 || board->phase() != rules::GamePhase::AwaitingMove) continue;
        // The pointer as the board screen passes it on: a button's hover picture, then the board.
        if (const OClipButton* over = colour[static_cast<size_t>(t) % colour.size()])
            board->PreviewButton(
                screen.OnMouseMove(static_cast<int>(over->x) + 2, static_cast<int>(over->y) + 2));
        for (int i = 0; i < 4; ++i) step();
        board->PreviewButton(screen.OnMouseMove(400, 300));
        step();
        for (size_t b = 0; b < colour.size(); ++b)
            if (board->IsColorFree(static_cast<int>(b % 6)) && board->OnColorButton(colour[b])) break;
    }
    board.reset();
    if (!screen.Clips().empty() || !screen.Controls().empty()) __builtin_trap();
    return 0;
}
