// Clip files as the pictures of the controls that the dialogs and the game screen copy them into: the first
// byte picks the control (bits 0-1: button, check box, name field, or a text box's arrows, thumb and track)
// and how many 30 ms ticks pass between the pointer's and the keys' steps (bits 2-5, so that the file's
// scripts, their jumps and stops among them, run in between); the rest is the clip file, its JPEG blocks
// under the game's cipher or the stand-in one. Whatever the scripts did, the control still answers as a
// player expects: a press and release inside a button is one click, a check box toggles on a click and on
// a key, the field takes a typed character, the text box scrolls while its arrow is held and keeps its
// thumb between the arrows. Each shown picture is one of the control's own, and the screen's redraw of its
// changed rectangles shows what a redraw of the whole screen shows.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/clip/clip.h"
#include "engine/clip/jpeg_codec_testing.h"
#include "engine/controls/clip_control.h"
#include "engine/controls/clip_edit.h"
#include "engine/screen/engine.h"
#include "platform/keys.h"
#include "toolkit/text_box.h"

namespace {

// What the player would see go wrong, for the one who reads the finding.
[[noreturn]] void Fault(const char* what) {
    std::fprintf(stderr, "control_clip_fuzz: %s\n", what);
    std::abort();
}
#define FAULT_IF(c) \
    if (c) Fault(#c)

constexpr int kTickMs = 30;
constexpr int kWidth = 320, kHeight = 240;

class Screen : public OEngine {
  public:
    Screen() : OEngine(nullptr, 0, 0, kWidth, kHeight) {}
    void OnButtonClick(OClipControl* c) override {
        ++clicks;
        clicked = c;
    }
    int clicks = 0;
    OClipControl* clicked = nullptr;
};

bool Owns(const std::vector<std::unique_ptr<OBitmap>>& frames, const OBitmap* b) {
    for (const auto& f : frames)
        if (f.get() == b) return true;
    return false;
}

// The image on show is a frame of the clip, of its current animation when that one has any; an animation
// without frames shows nothing or what was there before.
bool ShowsOwnPicture(const OClip& c) {
    const OBitmap* b = c.Current();
    if (c.animations.empty()) return b ? Owns(c.frames, b) : c.frames.empty();
    if (c.currentAnim < 0 || c.currentAnim >= static_cast<int>(c.animations.size())) return false;
    const OClip& current = *c.animations[static_cast<size_t>(c.currentAnim)];
    if (!current.frames.empty()) return b && Owns(current.frames, b);
    if (!b) return true;
    for (const auto& a : c.animations)
        if (Owns(a->frames, b)) return true;
    return false;
}

std::vector<uint8_t> Pixels(const OBitmap& b) {
    const size_t row = static_cast<size_t>(b.Width()) * 3;
    std::vector<uint8_t> out(row * static_cast<size_t>(b.Height()));
    for (int y = 0; y < b.Height(); ++y)
        std::memcpy(out.data() + row * static_cast<size_t>(y), b.Row(y), row);
    return out;
}

struct Run {
    Screen& screen;
    int wait;
    std::vector<const OClip*> shown;
    ATextBox* box = nullptr;

    void Check() const {
        for (const OClip* c : shown) FAULT_IF(!ShowsOwnPicture(*c));
        if (box) {
            const int top = box->ThumbTop();
            FAULT_IF(box->Travel() >= 0 && (box->thumb->y < top || box->thumb->y > top + box->Travel()));
        }
    }
    // The ticks between two steps, each redrawn by its changed rectangles; the last one is compared with a
    // whole redraw.
    void Pass() {
        for (int i = 0; i < wait; ++i) {
            if (box) box->Tick();
            screen.Tick(kTickMs);
            Check();
        }
        const OBitmap* back = screen.BackBuffer();
        FAULT_IF(!back);
        const std::vector<uint8_t> dirty = Pixels(*back);
        screen.RedrawAll();
        FAULT_IF(Pixels(*back) != dirty);
    }
};

// Inside the control's rectangle, away from its edges where a neighbour may begin.
int MidX(const OClip& c) {
    return static_cast<int>(c.x) + c.width / 2;
}
int MidY(const OClip& c) {
    return static_cast<int>(c.y) + c.height / 2;
}
// Past its bottom right corner, on the screen or not.
int PastX(const OClip& c) {
    return static_cast<int>(c.x) + c.width + 2;
}
int PastY(const OClip& c) {
    return static_cast<int>(c.y) + c.height + 2;
}

// The control as the screens make one: a copy of the picture, placed and added to the screen.
template <class T>
T* Place(Run& run, const OClip& file, int x, int y) {
    auto c = std::make_unique<T>();
    c->CloneFrom(&file);
    c->x = x, c->y = y;
    T* placed = run.screen.Add(std::move(c));
    if (placed) run.shown.push_back(placed);
    return placed;
}

void Button(Run& run, const OClip& file) {
    OClipButton* button = Place<OClipButton>(run, file, 40, 30);
    if (!button) return;
    Screen& s = run.screen;
    for (int round = 0; round < 2; ++round) {
        s.OnMouseMove(MidX(*button), MidY(*button));
        FAULT_IF(button->animations.size() > OClipButton::kHover &&
                 button->currentAnim != OClipButton::kHover);
        run.Pass();
        FAULT_IF(s.OnLButtonDown(MidX(*button), MidY(*button)) != button || !button->pressed);
        run.Pass();
        const int before = s.clicks;
        FAULT_IF(s.OnLButtonUp(MidX(*button), MidY(*button)) != button);
        FAULT_IF(s.clicks != before + 1 || s.clicked != button);
        run.Pass();
        s.OnMouseMove(PastX(*button), PastY(*button));
        FAULT_IF(!button->animations.empty() && button->currentAnim != OClipButton::kNormal);
        run.Pass();
    }
}

void CheckBox(Run& run, const OClip& file) {
    OClipCheckBox* box = Place<OClipCheckBox>(run, file, 40, 30);
    if (!box) return;
    Screen& s = run.screen;
    // The state picture: 0/1, or while pressed 2/3 on a box of six.
    const auto showsState = [&](bool pressed) {
        const size_t n = box->animations.size();
        const int want = (pressed && n >= 6 ? 2 : 0) + (box->checked ? 1 : 0);
        return n <= static_cast<size_t>(want) || box->currentAnim == want;
    };
    for (int round = 0; round < 3; ++round) {
        const bool was = box->checked;
        s.OnMouseMove(MidX(*box), MidY(*box));
        run.Pass();
        FAULT_IF(s.OnLButtonDown(MidX(*box), MidY(*box)) != box);
        run.Pass();
        FAULT_IF(s.OnLButtonUp(MidX(*box), MidY(*box)) != box || box->checked == was || !showsState(true));
        FAULT_IF(s.clicks != 0);  // a check box never clicks
        run.Pass();
        box->OnKeyDown(vk::Space, 0);
        FAULT_IF(box->checked != was || !showsState(false));
        run.Pass();
        s.OnMouseMove(PastX(*box), PastY(*box));
        FAULT_IF(!showsState(false));
        box->OnKeyDown(vk::Space, 0);
        run.Pass();
    }
}

void Edit(Run& run, const OClip& file) {
    OClipEdit* edit = Place<OClipEdit>(run, file, 20, 40);
    if (!edit) return;
    edit->maxLength = 6;
    Screen& s = run.screen;
    std::string typed;
    for (int round = 0; round < 2; ++round) {
        s.OnMouseMove(MidX(*edit), MidY(*edit));
        run.Pass();
        FAULT_IF(s.OnLButtonDown(MidX(*edit), MidY(*edit)) != edit || !edit->keyboardFocus ||
                 !edit->CursorShown());
        s.OnLButtonUp(MidX(*edit), MidY(*edit));
        run.Pass();
        // A press puts the cursor at the start: what is typed goes in front.
        for (const char ch : {'a', 'b', 'c', 'd'}) {
            const int at = edit->cursor;
            s.OnChar(ch, 0);
            if (typed.size() < static_cast<size_t>(edit->maxLength)) typed.insert(typed.begin() + at, ch);
            FAULT_IF(edit->text != typed);
            run.Pass();
        }
        s.OnKeyDown(vk::End, 0);
        s.OnChar(8, 0);
        typed.pop_back();
        FAULT_IF(edit->text != typed || edit->cursor != static_cast<int>(typed.size()));
        run.Pass();
        // A press outside takes the focus and the cursor away.
        s.OnLButtonDown(PastX(*edit), PastY(*edit));
        s.OnLButtonUp(PastX(*edit), PastY(*edit));
        FAULT_IF(edit->keyboardFocus || edit->CursorShown());
        run.Pass();
    }
}

void ScrollBar(Run& run, const OClip& file) {
    ATextBox::Params p;
    p.x = 10, p.y = 5, p.width = 200;
    p.up = p.down = p.thumb = p.track = &file;
    std::string text;
    for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i) + "<br>";
    ATextBox box(&run.screen, p, text);
    run.box = &box;
    run.shown = {box.up, box.down, box.thumb, box.track};
    Screen& s = run.screen;
    const int last = static_cast<int>(box.text->Lines().size()) - box.text->CountLinesFitting(0);
    for (int round = 0; round < 2; ++round) {
        // The screen offers the press to its controls; the box hears which one took it.
        const int before = box.position;
        box.OnLButtonDown(s.OnLButtonDown(MidX(*box.down), MidY(*box.down)));
        run.Pass();
        box.OnLButtonUp(s.OnLButtonUp(MidX(*box.down), MidY(*box.down)));
        run.Pass();
        FAULT_IF(box.position < 0 || box.position > std::max(last, 0));
        // Held on the arrow itself, whatever lies over it, the text moves on while there is more of it.
        box.OnLButtonDown(box.down);
        run.Pass();
        box.OnLButtonUp(box.down);
        FAULT_IF(before < last && box.position <= before);
        box.OnKeyDown(vk::Prior);
        const int paged = box.position;
        box.OnLButtonDown(box.up);
        run.Pass();
        box.OnLButtonUp(box.up);
        FAULT_IF(paged > 0 && box.position >= paged);
        box.ScrollTo(0);
        run.Pass();
    }
    run.box = nullptr;
    run.shown.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fakejpeg::UseGameCipherFirst();
    if (size < 1) return 0;
    OClip file;
    if (!file.LoadFromMemory(data + 1, size - 1)) return 0;
    OEngine* current = nullptr;  // the slot outlives the screen shown in it
    Screen screen;
    screen.backgroundColor = 0x3C5A78;
    screen.redrawMode = OEngine::kRedrawDirty;
    Run run{screen, 1 + (data[0] >> 2 & 15), {}};
    FAULT_IF(!screen.Show(&current));  // a screen draws only once shown
    switch (data[0] & 3) {
        case 0:
            Button(run, file);
            break;
        case 1:
            CheckBox(run, file);
            break;
        case 2:
            Edit(run, file);
            break;
        default:
            ScrollBar(run, file);
            break;
    }
    screen.RemoveAllClips();
    return 0;
}
