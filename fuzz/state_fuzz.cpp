// The whole load of the state document, as the game screen does it at start: the text, enciphered so that it
// passes the CRC, under "vrel.dat" in a folder of its own; then the save and the load of the next start. What
// the game wrote must always load back without being kept aside.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/app_globals.h"
#include "app/game_state.h"
#include "engine/cipher/enciphered_file.h"
#include "engine/cipher/keys.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path dir = [] {
        const fs::path d = fs::temp_directory_path() / ("gh_state_fuzz_" + std::to_string(::getpid()));
        fs::create_directories(d);
        fs::current_path(d);
        return d;
    }();
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!SaveEncryptedFile("vrel.dat", text, kStateDocumentKey)) return 0;
    gNewGameNeeded = 0;
    TGameState first;
    first.LoadSettings(true);
    if (!first.SaveSettings()) std::abort();
    TGameState next;
    next.LoadSettings(false);
    if (gSettingsInvalid || !next.lastSetAside.empty()) std::abort();
    if (next.Level != first.Level || next.GameKind != first.GameKind || next.PlayerName != first.PlayerName)
        std::abort();
    std::string a, b;
    first.Scores.SaveToText(a);
    next.Scores.SaveToText(b);
    if (a != b) std::abort();
    return 0;
}
