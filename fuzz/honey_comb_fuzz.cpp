// Feeds arbitrary document text to the restore of the rules object on its screen, for every game kind, then
// plays on: a refused document must leave the dealt board's clips untouched, and what a board that loaded
// saves loads into a new board with the same cells, player and phase, and saves the same again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rules/board/honey_comb_variants.h"
#include "rules/board/memory_pictures_testing.h"
#include "rules/model/board_config_testing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int kind = data[0] % 4;
    static boardtest::MemoryPictures pictures(20, 23);
    OEngine screen(nullptr, 0, 0, 800, 600);
    OConfig config;
    rules::BoardConfig c = rules::testing::LevelConfig(0, static_cast<rules::GameKind>(kind));
    const std::string section = rules::SectionName(static_cast<rules::GameKind>(kind), 0);
    config.ParseString(rules::testing::SectionText(section, c));
    LcgRandomSource random(7);
    const auto deal = [&](RandomSource& r) {
        return MakeHoneyComb(kind, &screen, boardtest::MemoryPictures::Of(pictures.cells),
                             boardtest::MemoryPictures::Of(pictures.misc),
                             boardtest::MemoryPictures::Of(pictures.buttons), &config, section, true, true,
                             &r);
    };
    auto board = deal(random);
    std::vector<const OClip*> before;
    for (const auto& cell : board->cells()) before.push_back(cell ? cell->currentClip() : nullptr);
    OConfig doc;
    doc.ParseString(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    if (!board->LoadState(doc)) {
        for (size_t i = 0; i < before.size(); ++i) {
            const auto& cell = board->cells()[i];
            if ((cell ? cell->currentClip() : nullptr) != before[i]) __builtin_trap();
        }
        return 0;
    }
    for (int t = 0; t < 300 && !board->IsGameOver(); ++t) {
        screen.Tick(30);
        board->Tick();
    }
    OConfig saved;
    board->SaveState(saved);
    LcgRandomSource other(11);
    auto back = deal(other);
    if (!back->LoadState(saved)) __builtin_trap();
    const rules::BoardModel &a = *board->model(), &b = *back->model();
    if (a.MakeArray() != b.MakeArray() || a.currentPlayer() != b.currentPlayer() || a.phase() != b.phase())
        __builtin_trap();
    OConfig again;
    back->SaveState(again);
    if (again.Serialize() != saved.Serialize()) __builtin_trap();
    return 0;
}
