// The board geometry the game screen reads from "vrel.cfg": any configuration text, for any game kind and
// level, either deals a board that plays or leaves the rules object without cells, saying why (a section
// whose islands cannot be placed says why too, and deals its board without islands).
#include <cstddef>
#include <cstdint>
#include <string>

#include "rules/board/honey_comb_variants.h"
#include "rules/board/memory_pictures_testing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int kind = data[0] % 4, level = data[0] / 4 % 3;
    static boardtest::MemoryPictures pictures(20, 23);
    OEngine screen(nullptr, 0, 0, 800, 600);
    OConfig config;
    config.ParseString(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    const std::string section = rules::SectionName(static_cast<rules::GameKind>(kind), level);
    LcgRandomSource random(7);
    auto board =
        MakeHoneyComb(kind, &screen, boardtest::MemoryPictures::Of(pictures.cells),
                      boardtest::MemoryPictures::Of(pictures.misc),
                      boardtest::MemoryPictures::Of(pictures.buttons), &config, section, true, true, &random);
    if (!board) __builtin_trap();
    if (!board->ConfigError().empty()) {
        const rules::BoardModel* model = board->model();
        // Islands that cannot be placed leave a board without islands, which plays; any other fault leaves
        // no cells at all.
        if (!model || model->setupError().empty()) {
            if (!board->cells().empty()) __builtin_trap();
            return 0;
        }
        for (int i = 0; i < static_cast<int>(model->cells().size()); ++i)
            if (model->HasCell(i) && model->ColorAt(i) == model->islandColor()) __builtin_trap();
    }
    // A dealt board plays (the save of a board is honey_comb_fuzz's).
    for (int t = 0; t < 200 && !board->IsGameOver(); ++t) {
        board->Tick();
        screen.Tick(30);
    }
    return 0;
}
