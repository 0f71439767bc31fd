// The whole load of the state document, as the game screen does it at start: the text, enciphered so that it
// passes the CRC, under "vrel.dat" in a folder of its own; then the save and the load of the next start. What
// the game wrote must always load back without being kept aside, and a second round change nothing.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/app_globals.h"
#include "app/game_state.h"
#include "engine/cipher/enciphered_file.h"
#include "engine/cipher/keys.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Not the working folder: libFuzzer keeps its corpus paths relative to it.
    // Removed when the fuzzer exits.
    static const struct Scratch {
        Scratch() : path(fs::temp_directory_path() / ("gh_state_fuzz_" + std::to_string(::getpid()))) {
            fs::create_directories(path);
        }
        ~Scratch() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
        fs::path path;
    } scratch;
    const fs::path& dir = scratch.path;
    const fs::path file = dir / "vrel.dat";
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!SaveEncryptedFile(file, text, kStateDocumentKey)) return 0;
    gNewGameNeeded = 0;
    TGameState first;
    first.DataFile = file;
    first.LoadSettings(true);
    if (!first.SaveSettings()) std::abort();
    TGameState next;
    next.DataFile = file;
    next.LoadSettings(false);
    if (next.settingsInvalid || !next.lastSetAside.empty()) std::abort();
    if (next.Level != first.Level || next.GameKind != first.GameKind || next.PlayerName != first.PlayerName)
        std::abort();
    // A document the game wrote itself comes back as it was written.
    if (!next.SaveSettings()) std::abort();
    TGameState third;
    third.DataFile = file;
    third.LoadSettings(false);
    if (third.settingsInvalid || !third.lastSetAside.empty()) std::abort();
    // The same records; the order of records outside the known tables may change from one round to the next.
    const auto records = [](TGameState& s) {
        std::string text;
        s.Scores.SaveToText(text);
        std::vector<std::string> lines;
        for (size_t start = 0, lf; start < text.size(); start = lf + 1) {
            lf = text.find('\n', start);
            if (lf == std::string::npos) lf = text.size();
            lines.push_back(text.substr(start, lf - start));
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    if (records(next) != records(third) || third.PlayerName != next.PlayerName) std::abort();
    return 0;
}
