/*
 * Builds the three island variants of the honeycomb rules object and picks one from an integer
 * kind. Each variant constructor passes all its arguments on to CHoneyComb unchanged and adds only
 * a rules::GameKind tag, so the base class does the work of each kind. The Dx and Fx variants
 * expose the island seed cells by downcasting the base's model() to the matching board type.
 * MakeHoneyComb fixes the player and marker counts and moves the picture vectors into the object
 * it builds.
 */
#include "rules/board/honey_comb_variants.h"

#include "rules/model/changing_island_board.h"
#include "rules/model/growing_island_board.h"

// Tagged FixedIslands; the picture vectors arrive by value and are moved on, so no second copy is
// made here.
CHoneyCombEx::CHoneyCombEx(OEngine* screen, std::vector<OClip*> cellPictures,
                           std::vector<OClip*> miscPictures, std::vector<OClip*> buttonPictures,
                           OConfig* config, const std::string& section, int players, int markers,
                           bool player0Computer, bool player1Computer, RandomSource* random)
    : CHoneyComb(screen, std::move(cellPictures), std::move(miscPictures), std::move(buttonPictures), config,
                 section, players, markers, player0Computer, player1Computer, random,
                 rules::GameKind::FixedIslands) {}

// Same forwarding as CHoneyCombEx, tagged GrowingIslands.
CHoneyCombDx::CHoneyCombDx(OEngine* screen, std::vector<OClip*> cellPictures,
                           std::vector<OClip*> miscPictures, std::vector<OClip*> buttonPictures,
                           OConfig* config, const std::string& section, int players, int markers,
                           bool player0Computer, bool player1Computer, RandomSource* random)
    : CHoneyComb(screen, std::move(cellPictures), std::move(miscPictures), std::move(buttonPictures), config,
                 section, players, markers, player0Computer, player1Computer, random,
                 rules::GameKind::GrowingIslands) {}

// Same forwarding again, tagged ChangingIslands.
CHoneyCombFx::CHoneyCombFx(OEngine* screen, std::vector<OClip*> cellPictures,
                           std::vector<OClip*> miscPictures, std::vector<OClip*> buttonPictures,
                           OConfig* config, const std::string& section, int players, int markers,
                           bool player0Computer, bool player1Computer, RandomSource* random)
    : CHoneyComb(screen, std::move(cellPictures), std::move(miscPictures), std::move(buttonPictures), config,
                 section, players, markers, player0Computer, player1Computer, random,
                 rules::GameKind::ChangingIslands) {}

std::vector<int> CHoneyCombDx::Seeds() const {
    // The cast yields null when model() is null or is not a GrowingIslandBoard, and the result is
    // then an empty list rather than an error.
    const auto* board = dynamic_cast<const rules::GrowingIslandBoard*>(model());
    return board ? board->seeds() : std::vector<int>{};
}

std::vector<int> CHoneyCombFx::Seeds() const {
    // As in CHoneyCombDx::Seeds, but the model must be a ChangingIslandBoard, else the list is
    // empty.
    const auto* board = dynamic_cast<const rules::ChangingIslandBoard*>(model());
    return board ? board->seeds() : std::vector<int>{};
}

// Kind 0 gives a plain CHoneyComb built without a GameKind argument, and 1 and 2 give Ex and Dx.
// Any other value, negative ones included, falls to the default branch, so kind 7 or -1 builds a
// CHoneyCombFx.
std::unique_ptr<CHoneyComb> MakeHoneyComb(int kind, OEngine* screen, std::vector<OClip*> cellPictures,
                                          std::vector<OClip*> miscPictures,
                                          std::vector<OClip*> buttonPictures, OConfig* config,
                                          const std::string& section, bool player0Computer,
                                          bool player1Computer, RandomSource* random) {
    // These counts are the same for every kind; callers cannot choose others through this
    // function.
    constexpr int kPlayers = 2, kMarkers = 1;
    switch (kind) {
        case 0:
            return std::make_unique<CHoneyComb>(screen, std::move(cellPictures), std::move(miscPictures),
                                                std::move(buttonPictures), config, section, kPlayers,
                                                kMarkers, player0Computer, player1Computer, random);
        case 1:
            return std::make_unique<CHoneyCombEx>(screen, std::move(cellPictures), std::move(miscPictures),
                                                  std::move(buttonPictures), config, section, kPlayers,
                                                  kMarkers, player0Computer, player1Computer, random);
        case 2:
            return std::make_unique<CHoneyCombDx>(screen, std::move(cellPictures), std::move(miscPictures),
                                                  std::move(buttonPictures), config, section, kPlayers,
                                                  kMarkers, player0Computer, player1Computer, random);
        default:
            return std::make_unique<CHoneyCombFx>(screen, std::move(cellPictures), std::move(miscPictures),
                                                  std::move(buttonPictures), config, section, kPlayers,
                                                  kMarkers, player0Computer, player1Computer, random);
    }
}
