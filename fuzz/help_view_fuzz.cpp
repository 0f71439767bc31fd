// The help dialog's file view whole: a help file as the game reads it (deciphered, within the file budget),
// laid out in the dialog's own view with the real fonts and pictures (within the layout budget), shown,
// paged and scrolled. First byte: bit 0 set, the rest is the text repeated 2^(bits 1..4) times (so that
// short inputs reach both budgets), enciphered so that it passes the CRC unless it is past the file budget;
// clear, the rest is the file as it is. A file that does not decipher or passes a budget shows
// "Invalid file", and a layout is never shown cut.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/dialogs/dialog_show.h"
#include "app/dialogs/help_text_wnd.h"
#include "engine/cipher/enciphered_file.h"
#include "engine/cipher/keys.h"
#include "fuzz/program_fuzzing.h"
#include "platform/keys.h"
#include "toolkit/file_view.h"

namespace {

constexpr const char* kFile = "fuzz-help.dat";

bool ShowsInvalidFile(const AScrollText& text) {
    const auto& lines = text.Lines();
    return lines.size() == 1 && lines[0]->words.size() == 2 && lines[0]->words[0]->text == "Invalid" &&
           lines[0]->words[1]->text == "file";
}

// Started before the first input: the start takes seconds, which would count against that input's time.
fuzzprogram::Program* gProgram = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static fuzzprogram::Program program("help_view_fuzz");
    gProgram = &program;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const fuzzprogram::Program::Inside inside(*gProgram);
    auto* help = dynamic_cast<AHelpTextWnd*>(gHelpWnd);
    if (!help || !help->view) std::abort();
    const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    const bool enciphered = data[0] & 1;
    size_t repeats = size_t{1} << (data[0] >> 1 & 15);
    // Past the file budget by a little is as good as by much.
    while (repeats > 1 && body.size() * repeats > 2 * AFileView::kMaxTextBytes) repeats /= 2;
    std::string text;
    if (enciphered) {
        text.reserve(body.size() * repeats);
        for (size_t i = 0; i < repeats; ++i) text += body;
    }
    // A file past the budget is refused by its size before it is read: enciphering it would only take time.
    if (enciphered && text.size() <= AFileView::kMaxTextBytes) {
        if (!SaveEncryptedFile(kFile, text, kHelpTextKey)) return 0;
    } else {
        const std::string_view bytes = enciphered ? std::string_view(text) : body;
        std::ofstream(kFile, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    help->view->LoadEnciphered(kFile, kHelpTextKey);
    const AScrollText& laid = *help->view->text;
    if (laid.LayoutCut()) std::abort();  // a text past the budget is never shown in part
    for (const auto& line : laid.Lines())
        if (line->words.empty() || line->height < 0) std::abort();
    std::string read;
    const bool readable = LoadEncryptedFile(kFile, read, kHelpTextKey, AFileView::kMaxTextBytes);
    if (!readable && !ShowsInvalidFile(laid)) std::abort();
    if (readable && enciphered && read != text) std::abort();

    ShowHelpScreen();
    if (gActiveScreen.current != help) std::abort();
    fuzzprogram::Tick();
    for (const int key : {vk::Next, vk::Next, vk::End, vk::Up, vk::Home, vk::Down}) {
        help->OnKeyDown(key, 0);
        help->OnKeyUp(key, 0);
        help->Tick(fuzzprogram::kTickMs);
    }
    help->view->ScrollTo(1 << 30);
    fuzzprogram::Tick();
    help->view->ScrollTo(-5);
    help->Tick(fuzzprogram::kTickMs);
    help->OnKeyDown(vk::Escape, 0);
    fuzzprogram::Tick();
    if (gActiveScreen.current == help) std::abort();
    return 0;
}
