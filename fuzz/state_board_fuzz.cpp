// The state document through the board screen: the text, enciphered so that it passes the CRC, as the
// "vrel.dat" of the whole program started on the headless back end, read as a start reads it (the game
// screen's own load and save, the board of the kind and level read, then the board screen's load, which puts
// the saved game on the board); the board then plays a few frames and the game saves. The next start must
// read what the game wrote without keeping it aside, and restore the same board when autosave is on.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/cipher/enciphered_file.h"
#include "engine/cipher/keys.h"
#include "engine/document/config.h"
#include "fuzz/program_fuzzing.h"
#include "rules/board/honey_comb.h"

namespace {

std::string BoardText(CHoneyComb& board) {
    OConfig doc;
    board.SaveState(doc);
    return doc.Serialize();
}

// The construction's load and save and the board it deals, then Start's load. False when either read kept
// the file aside.
bool StartUp() {
    gNewGameNeeded = 0;
    gGame->ReadDocument(true);
    bool clean = gGame->lastSetAside.empty();
    gGame->WriteDocument();
    gGame->CreateBoard();
    gGame->LoadSettings(false);
    clean = clean && gGame->lastSetAside.empty();
    if (!gGame->Board()) std::abort();
    return clean;
}

// Started before the first input: the start takes seconds, which would count against that input's time.
fuzzprogram::Program* gProgram = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static fuzzprogram::Program program("state_board_fuzz");
    gProgram = &program;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzzprogram::Program::Inside inside(*gProgram);
    // The game-over dialog of the previous input is gone, and no demonstration runs yet at a start.
    gGame->GameOverClosed();
    if (gGame->DemoMode) gGame->StopDemo(false);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!SaveEncryptedFile("vrel.dat", text, kStateDocumentKey)) return 0;
    StartUp();
    for (int t = 0; t < 4; ++t) fuzzprogram::Tick();
    if (!gGame->SaveSettings()) std::abort();
    // The save holds the board unless a demonstration (started by the frames) runs.
    const bool boardSaved = gGame->Autosave && !gGame->DemoMode;
    const std::string saved = boardSaved ? BoardText(*gGame->Board()) : std::string();
    if (gGame->DemoMode) gGame->StopDemo(false);
    if (!StartUp() || gGame->settingsInvalid) std::abort();
    // The board the game saved is the board the next start restores.
    if (boardSaved && BoardText(*gGame->Board()) != saved) std::abort();
    for (const char* aside : {"vrel.dat.bad", "vrel.dat.bad2"}) {
        std::error_code ec;
        std::filesystem::remove(aside, ec);
    }
    return 0;
}
