// Feeds arbitrary "xgame." documents to the saved-board restore of every game kind. A board that loads saves
// a document that loads back to the same cells, player and phase and saves the same again, straight after
// the restore and after some play.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "rules/model/board_config_testing.h"
#include "rules/model/board_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const auto kind = static_cast<rules::GameKind>(data[0] % 4);
    // The rest: key=value lines.
    rules::MapKeyValueStore doc;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(pos, end - pos);
        const size_t eq = line.find('=');
        if (eq != std::string::npos) doc.Set("xgame." + line.substr(0, eq), line.substr(eq + 1));
        pos = end + 1;
    }
    LcgRandomSource random(7);
    const rules::BoardConfig config = rules::testing::SmallConfig(5, 5);
    auto board = rules::MakeBoardModel(kind, config, random);
    const rules::BoardArray before = board->MakeArray();
    if (!board->LoadState(doc)) {
        if (board->MakeArray() != before) __builtin_trap();
        return 0;
    }
    const auto roundTrip = [&] {
        rules::MapKeyValueStore saved;
        board->SaveState(saved);
        LcgRandomSource other(11);
        auto back = rules::MakeBoardModel(kind, config, other);
        if (!back->LoadState(saved)) __builtin_trap();
        if (back->MakeArray() != board->MakeArray() || back->currentPlayer() != board->currentPlayer() ||
            back->phase() != board->phase())
            __builtin_trap();
        rules::MapKeyValueStore again;
        back->SaveState(again);
        if (again.values != saved.values) __builtin_trap();
    };
    roundTrip();
    // A restored board must play on: a few ticks with both players on the computer.
    board->SetComputer(0, true);
    board->SetComputer(1, true);
    for (int t = 0; t < 200 && !board->IsGameOver(); ++t) board->Tick();
    roundTrip();
    return 0;
}
