// The fuzzers' leak rule, checked by scripts/fuzz.sh under their options before they run: fontconfig's
// start-up, reached as the game reaches it, is no leak; a font match of ours left undestroyed is one. The
// exit status is what a leak check in the middle of a run finds (0: nothing); with `leak`, one match is left
// undestroyed first.
#include <fontconfig/fontconfig.h>
#include <sanitizer/lsan_interface.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/text.h"

namespace {

// Out of line, so that no pointer to the match stays in the caller's frame for the check to find.
[[gnu::noinline]] void LeaveAMatch() {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("Times New Roman"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    if (!FcFontMatch(nullptr, pattern, &result)) std::fputs("font_leak_check: no match\n", stderr);
    FcPatternDestroy(pattern);
}

}  // namespace

int main(int argc, char** argv) {
    int width = 0, height = 0;
    if (!platform::MeasureText(platform::FontDesc{"Arial", 16}, "Start-up", width, height)) {
        std::fputs("font_leak_check: no fonts\n", stderr);
        return 2;
    }
    if (argc > 1 && std::strcmp(argv[1], "leak") == 0) LeaveAMatch();
    // Out without the exit's own leak check, nor the font cache's FcFini, which aborts on a match still held.
    std::_Exit(__lsan_do_recoverable_leak_check());
}
