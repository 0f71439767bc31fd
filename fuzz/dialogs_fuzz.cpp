// The dialogs of the running game as the player meets them: a state document as "vrel.dat" of the whole
// program started on the headless back end, read as a start reads it (its scores, last score, player name
// and options), then the game-over, top-10, options and help dialogs built from the shared pictures, opened
// over the board screen and driven by the rest of the input: clicks, drags and moves anywhere on a dialog or
// on one of its controls, keys pressed and held, typed characters, pastes and frames passing. Each step is
// one frame of the main window's loop. After every frame the dialog on top shows by its changed rectangles
// what a whole redraw shows, the name field holds only what typing can insert, the level and speed the
// options hand the game are ones it stores, and every address handed to the shell is the results service's
// prefix followed by the scrambled best record of the table shown: digits only, three to a byte, within the
// length a record the game writes can give.
//
// Input: two bytes (little-endian) giving the length of the document text, the text, then the steps.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/dialogs/dialog_show.h"
#include "app/dialogs/game_over_wnd.h"
#include "app/dialogs/results_payload.h"
#include "app/dialogs/top10_wnd.h"
#include "engine/cipher/enciphered_file.h"
#include "engine/cipher/keys.h"
#include "engine/controls/clip_edit.h"
#include "fuzz/program_fuzzing.h"
#include "platform/keys.h"

namespace {

[[noreturn]] void Fault(const char* what) {
    std::fprintf(stderr, "dialogs_fuzz: %s\n", what);
    std::abort();
}
#define FAULT_IF(c) \
    if (c) Fault(#c)

// Each step is a frame or more of the whole program: enough for a dialog's round trip, and a few a second.
constexpr size_t kMaxSteps = 32;

fuzzprogram::Program* gProgram = nullptr;

// The bytes of the input after the document, read as the steps ask for them; 0 past the end.
class Steps {
  public:
    Steps(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool More() const { return at_ < size_; }
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

  private:
    const uint8_t* data_;
    size_t size_, at_ = 0;
};

bool IsDialog(const OEngine* s) {
    return s && (s == gGameOverWnd || s == gTop10Wnd || s == gOptionsWnd || s == gHelpWnd ||
                 s == gClearTop10Wnd || s == gRestartWnd);
}

void Push(platform::EventType type, int x = 0, int y = 0, int key = 0, int ch = 0) {
    platform::Event e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.key = key;
    e.ch = ch;
    headless::PushEventNow(e);
}

// A point on the current dialog, its shadow and a little past it, in window coordinates.
void PointOn(const OEngine& s, Steps& in, int& x, int& y) {
    x = s.x - 8 + in.Byte() * (s.width + 16) / 256;
    y = s.y - 8 + in.Byte() * (s.height + 16) / 256;
}

// The middle of one of the current screen's controls, in window coordinates.
bool PointOnControl(const OEngine& s, Steps& in, int& x, int& y) {
    const auto& controls = s.Controls();
    const uint8_t pick = in.Byte();
    if (controls.empty()) return false;
    const OClipControl& c = *controls[pick % controls.size()];
    x = s.x + static_cast<int>(c.x) + c.width / 2;
    y = s.y + static_cast<int>(c.y) + c.height / 2;
    return true;
}

constexpr int kKeys[] = {vk::Return, vk::Escape, vk::Left,  vk::Right, vk::Up,     vk::Down,
                         vk::Home,   vk::End,    vk::Prior, vk::Next,  vk::Delete, vk::Tab,
                         vk::Space,  vk::Back,   'V',       vk::Insert};

// The back buffer's rows into out (kept between calls: a frame is checked at every step).
void Pixels(const OBitmap& b, std::vector<uint8_t>& out) {
    const size_t row = static_cast<size_t>(b.Width()) * 3;
    out.resize(row * static_cast<size_t>(b.Height()));
    for (int y = 0; y < b.Height(); ++y)
        std::memcpy(out.data() + row * static_cast<size_t>(y), b.Row(y), row);
}

// What Submit sends for the table shown: the prefix, then the best record of it scrambled.
std::string ExpectedResultsUrl() {
    const TGameState& state = gDialogGame->State();
    const std::string id = TScoresTable::TableIdOf(state.GameKind, state.Level);
    for (const TScoreRecord& r : gDialogGame->ScoresBestFirst()) {
        if (r.TableId != id) continue;
        std::string digits;
        EncodeResultsPayload(std::to_string(r.Score) + "\t" +
                                 std::to_string(GameNumberOf(state.GameKind, state.Level)) + "\t" +
                                 r.Name.substr(0, AGameOverWnd::kRecordedNameLength) + gResultsPayloadSuffix,
                             digits);
        return gResultsUrlPrefix + digits;
    }
    return {};
}

void CheckResultsUrl(const std::string& url, const std::string& expected) {
    FAULT_IF(url.compare(0, gResultsUrlPrefix.size(), gResultsUrlPrefix) != 0);
    const std::string_view digits = std::string_view(url).substr(gResultsUrlPrefix.size());
    FAULT_IF(digits.empty() || digits.size() % 3 != 0);
    for (size_t i = 0; i < digits.size(); i += 3) {
        for (size_t j = i; j < i + 3; ++j) FAULT_IF(digits[j] < '0' || digits[j] > '9');
        FAULT_IF(std::stoi(std::string(digits.substr(i, 3))) > 255);
    }
    // Two check bytes, the score (a sign and ten digits at most), a TAB, the game number (1 to 12), a TAB,
    // the name as the game records it, the suffix.
    const size_t longest =
        2 + 11 + 1 + 2 + 1 + AGameOverWnd::kRecordedNameLength + gResultsPayloadSuffix.size();
    FAULT_IF(digits.size() > 3 * longest);
    FAULT_IF(url != expected);
}

// The frame's state, as the player would see it go wrong.
void Check(size_t& urls) {
    const auto& opened = headless::OpenedUrls();
    // Submit closes the table without changing it: the record sent is still its best.
    if (urls < opened.size()) {
        const std::string expected = ExpectedResultsUrl();
        for (; urls < opened.size(); ++urls) CheckResultsUrl(opened[urls], expected);
    }

    auto* over = dynamic_cast<AGameOverWnd*>(gGameOverWnd);
    if (over && over->nameField) {
        const OClipEdit& field = *over->nameField;
        FAULT_IF(field.text.size() > static_cast<size_t>(AGameOverWnd::kFieldMaxLength));
        for (const char ch : field.text) FAULT_IF(!OClipEdit::AcceptsChar(static_cast<signed char>(ch)));
        FAULT_IF(field.cursor < 0 || field.cursor > static_cast<int>(field.text.size()));
    }

    // What the options dialog hands the game is within what the game stores.
    const TGameState& state = gDialogGame->State();
    FAULT_IF(state.Level < 0 || state.Level > TGameState::kMaxLevel);
    FAULT_IF(state.GameSpeed < 0 || state.GameSpeed > TGameState::kMaxGameSpeed);

    OEngine* top = gActiveScreen.current;
    if (!IsDialog(top) || !top->BackBuffer()) return;
    // What is still to paint (a frame may have skipped its redraw: the first after a dialog comes back).
    top->RedrawDirtyRects();
    static std::vector<uint8_t> dirty, whole;
    Pixels(*top->BackBuffer(), dirty);
    top->RedrawAll();
    Pixels(*top->BackBuffer(), whole);
    FAULT_IF(whole != dirty);
}

void Open(uint8_t which) {
    switch (which % 4) {
        case 0:
            // As a finished game opens it; the players decide whether a name is asked.
            gGame->SetComputerPlays(0, which & 4);
            gGame->SetComputerPlays(1, which & 8);
            gGame->GameOver();
            break;
        case 1:
            ShowTop10Screen();
            break;
        case 2:
            ShowOptionsScreen();
            break;
        default:
            ShowHelpScreen();
            break;
    }
}

void Step(Steps& in) {
    OEngine* top = gActiveScreen.current;
    const uint8_t op = in.Byte();
    int x = 0, y = 0;
    using platform::EventType;
    if (!IsDialog(top)) {
        // The board screen in front: only a dialog opens (its own buttons are other fuzzers' ground).
        if (top == gGame) Open(op);
        fuzzprogram::Tick();
        return;
    }
    switch (op % 10) {
        case 0:
            PointOn(*top, in, x, y);
            Push(EventType::LButtonDown, x, y);
            Push(EventType::LButtonUp, x, y);
            break;
        case 1:
            if (!PointOnControl(*top, in, x, y)) break;
            Push(EventType::MouseMove, x, y);
            Push(EventType::LButtonDown, x, y);
            Push(EventType::LButtonUp, x, y);
            break;
        case 2:
            // A press held over some frames while the pointer moves: the thumb's drag, an arrow held.
            if (!PointOnControl(*top, in, x, y)) break;
            Push(EventType::LButtonDown, x, y);
            for (int i = in.Byte() % 6; i > 0; --i) {
                fuzzprogram::Tick();
                int mx = 0, my = 0;
                PointOn(*top, in, mx, my);
                headless::SetCursor(mx, my);
                Push(EventType::MouseMove, mx, my);
            }
            PointOn(*top, in, x, y);
            Push(EventType::LButtonUp, x, y);
            break;
        case 3:
            PointOn(*top, in, x, y);
            headless::SetCursor(x, y);
            Push(EventType::MouseMove, x, y);
            break;
        case 4:
        case 5: {
            const uint8_t k = in.Byte();
            headless::SetModifierKeys(k >> 4 & 3);
            const int key = kKeys[k % std::size(kKeys)];
            Push(EventType::KeyDown, 0, 0, key);
            // Held for some frames: the text box scrolls on while a key is down.
            for (int i = op % 10 == 5 ? in.Byte() % 8 : 0; i > 0; --i) fuzzprogram::Tick();
            Push(EventType::KeyUp, 0, 0, key);
            headless::SetModifierKeys(0);
            break;
        }
        case 6:
            Push(EventType::Char, 0, 0, 0, in.Byte());
            break;
        case 7: {
            std::string text;
            for (int n = in.Byte() % 24; n > 0; --n) text += static_cast<char>(in.Byte());
            headless::SetClipboard(text);
            headless::SetModifierKeys(kModCtrl);
            Push(EventType::KeyDown, 0, 0, 'V');
            Push(EventType::KeyUp, 0, 0, 'V');
            headless::SetModifierKeys(0);
            break;
        }
        case 8:
            for (int i = in.Byte() % 16; i > 0; --i) fuzzprogram::Tick();
            break;
        default:
            // Typed as the player types: a few letters at once.
            for (const char ch : {'a', 'Z', ' ', '7'}) Push(EventType::Char, 0, 0, 0, ch);
            break;
    }
    fuzzprogram::Tick();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static fuzzprogram::Program program("dialogs_fuzz");
    gProgram = &program;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const fuzzprogram::Program::Inside inside(*gProgram);
    if (IsDialog(gActiveScreen.current)) std::abort();  // the last input's dialogs are closed
    gGame->GameOverClosed();
    if (gGame->DemoMode) gGame->StopDemo(false);
    const size_t length = std::min<size_t>(size - 2, data[0] | size_t{data[1]} << 8);
    const std::string_view text(reinterpret_cast<const char*>(data + 2), length);
    if (!SaveEncryptedFile("vrel.dat", text, kStateDocumentKey)) return 0;
    gNewGameNeeded = 0;
    gGame->ReadDocument(true);
    gGame->CreateBoard();
    headless::ClearClipboard();
    headless::SetModifierKeys(0);

    Steps in(data + 2 + length, size - 2 - length);
    size_t urls = headless::OpenedUrls().size();
    for (size_t n = 0; n < kMaxSteps && in.More(); ++n) {
        Step(in);
        Check(urls);
    }
    // Closed in front of the board again, as the player leaves them.
    for (int i = 0; i < 8 && IsDialog(gActiveScreen.current); ++i) {
        gActiveScreen.current->OnKeyDown(vk::Escape, 0);
        fuzzprogram::Tick();
    }
    if (gGame->DemoMode) gGame->StopDemo(false);
    for (const char* aside : {"vrel.dat.bad", "vrel.dat.bad2"}) {
        std::error_code ec;
        std::filesystem::remove(aside, ec);
    }
    return 0;
}
