#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/clip/clip_testing.h"
#include "engine/controls/clip_edit.h"
#include "engine/screen/engine.h"
#include "engine/screen/screen_testing.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"

using cliptest::AddSolidFrames;
using cliptest::Solid;

namespace {

ORect R(int l, int t, int r, int b) {
    return {l, t, r, b};
}

TEST(DirtyRects, MergingTable) {
    struct Case {
        const char* name;
        std::vector<ORect> list;
        ORect add;
        std::vector<ORect> expected;
    };
    // r = (0, 0, 5, 5) overlaps a; only r grown by a reaches b.
    const ORect a = R(0, 0, 30, 10), b = R(25, 5, 35, 15);
    const std::vector<Case> cases = {
        {"touching edges stay apart",
         {R(0, 0, 10, 10)},
         R(10, 0, 20, 10),
         {R(0, 0, 10, 10), R(10, 0, 20, 10)}},
        {"touching corners stay apart",
         {R(0, 0, 10, 10)},
         R(10, 10, 20, 20),
         {R(0, 0, 10, 10), R(10, 10, 20, 20)}},
        {"overlap merges", {R(0, 0, 10, 10)}, R(5, 5, 15, 15), {R(0, 0, 15, 15)}},
        // r overlaps a, and b only once it has absorbed a.
        {"A then B absorbs both", {a, b}, R(0, 0, 5, 5), {R(0, 0, 35, 15)}},
        {"B then A absorbs only A", {b, a}, R(0, 0, 5, 5), {b, a}},
        {"an empty rectangle is not added", {a}, R(40, 30, 40, 40), {a}},
        {"others keep their order",
         {R(50, 50, 60, 60), a, R(70, 70, 80, 80)},
         R(28, 8, 32, 12),
         {R(50, 50, 60, 60), R(70, 70, 80, 80), R(0, 0, 32, 12)}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        std::vector<ORect> list = tc.list;
        OEngine::AddRectMerged(list, tc.add);
        EXPECT_EQ(list, tc.expected);
    }
}

class RedrawTest : public screentest::WindowFixture {
  protected:
    // The screen at (30, 20) in the window, 200 x 150.
    OEngine& MakeScreen(int mode = OEngine::kRedrawDirty) {
        screen = std::make_unique<OEngine>(&window, 30, 20, 200, 150);
        screen->redrawMode = mode;
        screen->backgroundColor = 0x203040;
        return *screen;
    }
    OClip* AddSolid(int w, int h, uint32_t rgb, double px, double py, int frames = 1) {
        auto c = std::make_unique<OClip>();
        AddSolidFrames(*c, frames, w, h, rgb);
        c->x = px;
        c->y = py;
        return screen->Add(std::move(c));
    }
    // A focused edit field of 90 x 24 at (40, 100): frame, text and cursor layers.
    OClipEdit* AddEdit(double z) {
        OClip frame;
        frame.AddAnimation()->AddFrame(Solid(90, 24, 0xDDDDDD));
        auto e = std::make_unique<OClipEdit>();
        e->CloneFrom(&frame);
        e->textOffsetX = 3;
        e->textOffsetY = 2;
        e->x = 40;
        e->y = 100;
        e->z = z;
        e->SetFocus(true);
        return screen->Add(std::move(e));
    }
    // What a full redraw of the scene shows, drawn independently of the screen's own records.
    std::vector<uint32_t> Reference() const {
        OBitmap ref(screen->width, screen->height);
        ref.fillColor = screen->backgroundColor;
        ref.Fill();
        for (const auto& c : screen->Clips()) {
            if (!c->visible) continue;
            for (const OBitmap* l : c->layers)
                if (l)
                    ref.Draw(l, static_cast<int>(l->drawOffsetX + c->x),
                             static_cast<int>(l->drawOffsetY + c->y));
        }
        std::vector<uint32_t> out;
        for (int py = 0; py < ref.Height(); ++py)
            for (int px = 0; px < ref.Width(); ++px) out.push_back(ref.PixelAt(px, py));
        return out;
    }
    std::vector<uint32_t> Window() const {
        const auto& fb = headless::WindowPixels();
        std::vector<uint32_t> out;
        for (int py = 0; py < screen->height; ++py)
            for (int px = 0; px < screen->width; ++px) out.push_back(fb.At(screen->x + px, screen->y + py));
        return out;
    }
    // The first differing pixel, for a readable failure.
    std::string Diff() const {
        const auto a = Window(), b = Reference();
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i])
                return "(" + std::to_string(i % screen->width) + "," + std::to_string(i / screen->width) +
                       ") window " + std::to_string(a[i]) + " reference " + std::to_string(b[i]);
        return "";
    }
    std::unique_ptr<OEngine> screen;
    OEngine* current = nullptr;
};

TEST_F(RedrawTest, ChangeDetection) {
    MakeScreen();
    screen->Show(&current);
    OClip* c = AddSolid(10, 10, 0x111111, 20, 20, 2);
    std::vector<ORect> list;
    OEngine::CollectDirtyRects(c, list);
    EXPECT_EQ(list, (std::vector<ORect>{R(20, 20, 30, 30)}));  // newly added: always collected

    list.clear();
    OEngine::CollectDirtyRects(c, list);
    EXPECT_TRUE(list.empty());

    c->SetFrame(1);  // same place: old and new merge into one
    OEngine::CollectDirtyRects(c, list);
    EXPECT_EQ(list, (std::vector<ORect>{R(20, 20, 30, 30)}));

    list.clear();
    c->x = 23;
    OEngine::CollectDirtyRects(c, list);
    EXPECT_EQ(list, (std::vector<ORect>{R(20, 20, 33, 30)}));

    list.clear();
    c->x = 120;
    OEngine::CollectDirtyRects(c, list);
    EXPECT_EQ(list, (std::vector<ORect>{R(23, 20, 33, 30), R(120, 20, 130, 30)}));

    list.clear();
    c->visible = false;  // hiding: old and new area, the same
    OEngine::CollectDirtyRects(c, list);
    EXPECT_EQ(list, (std::vector<ORect>{R(120, 20, 130, 30)}));
    list.clear();
    c->x = 0;  // moving while hidden: only where it would be now
    OEngine::CollectDirtyRects(c, list);
    EXPECT_EQ(list, (std::vector<ORect>{R(0, 20, 10, 30)}));
}

TEST_F(RedrawTest, RecordMatchesWhereNegativePositionsDraw) {
    MakeScreen();
    OClip* c = AddSolid(10, 10, 0xAA0000, -0.5, 2.5);
    c->frames[0]->drawOffsetX = 3;
    c->frames[0]->drawOffsetY = -3;
    screen->Show(&current);
    EXPECT_EQ(c->drawn.x, 2);  // trunc(3 - 0.5), where the pixels went
    EXPECT_EQ(c->drawn.y, 0);  // trunc(-3 + 2.5)
    screen->RemoveClip(c, true);
    screen->Tick(30);
    EXPECT_EQ(Diff(), "");
}

TEST_F(RedrawTest, ExpiryRunsTheCallbacksAndRepaints) {
    struct Recorder : OEngine {
        using OEngine::OEngine;
        void OnClipRemoved(OClip* c) override { log.push_back("removed " + std::to_string(c->lifetime)); }
        std::vector<std::string> log;
    };
    struct Dying : OClip {
        std::vector<std::string>* log;
        void OnExpire() override { log->push_back("expire"); }
        ~Dying() override { log->push_back("deleted"); }
    };
    auto s = std::make_unique<Recorder>(&window, 30, 20, 200, 150);
    s->redrawMode = OEngine::kRedrawDirty;
    s->backgroundColor = 0x203040;
    auto d = std::make_unique<Dying>();
    d->log = &s->log;
    d->AddFrame(Solid(30, 30, 0xFFFFFF));
    d->lifetime = 50;
    s->AddClip(std::move(d));
    Recorder* r = s.get();
    screen = std::move(s);
    screen->Show(&current);
    screen->Tick(30);
    EXPECT_TRUE(r->log.empty());
    screen->Tick(30);
    EXPECT_EQ(r->log, (std::vector<std::string>{"removed 0", "expire", "deleted"}));
    EXPECT_TRUE(screen->Clips().empty());
    EXPECT_EQ(headless::WindowPixels().At(35, 25), 0x203040u);
}

// A script's expire action or a lifetime ends a clip that the screen alone owns (added with AddClip) as
// before, and never one that a holder keeps a pointer to (added with Add): that one stays on the screen,
// drawn, its lifetime as set, whatever its pictures' scripts say, also from an animation or on a control.
TEST_F(RedrawTest, ExpireEndsOnlyClipsTheScreenAloneOwns) {
    struct Case {
        const char* name;
        bool held;
        bool animations;
        bool control;
        int lifetime;  // -1: the expire action on every animation's first frame instead
    };
    const Case cases[] = {
        {"the screen's alone, frames", false, false, false, -1},
        {"the screen's alone, an animation", false, true, false, -1},
        {"the screen's alone, a lifetime", false, false, false, 50},
        {"held, frames", true, false, false, -1},
        {"held, an animation", true, true, false, -1},
        {"held control", true, true, true, -1},
        {"held, a lifetime", true, false, false, 50},
        {"held control, a lifetime", true, true, true, 50},
        {"held, a lifetime already run out", true, false, false, 0},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        MakeScreen();
        std::unique_ptr<OClip> c = tc.control ? std::make_unique<OClipButton>() : std::make_unique<OClip>();
        if (tc.animations)
            cliptest::AddAnimations(*c, {2, 2, 2}, 30, 30);
        else
            AddSolidFrames(*c, 2, 30, 30, 0xFFFFFF);
        if (tc.lifetime < 0)
            for (int a = 0; a < 3; ++a) c->SetFrameScript(kFrameExpire, 0, 0, 0, a);
        c->lifetime = tc.lifetime;
        c->SetFrame(0, 0);
        c->x = 10;
        c->y = 10;
        OClip* p = c.get();
        if (tc.held && tc.control)
            EXPECT_EQ(screen->Add(std::unique_ptr<OClipButton>(static_cast<OClipButton*>(c.release()))), p);
        else if (tc.held)
            EXPECT_EQ(screen->Add(std::move(c)), p);
        else
            screen->AddClip(std::move(c));
        screen->Show(&current);
        for (int t = 0; t < 10; ++t) screen->Tick(30);
        ASSERT_EQ(screen->Clips().size(), tc.held ? 1u : 0u);
        EXPECT_EQ(Diff(), "");
        if (!tc.held) continue;
        EXPECT_EQ(screen->Clips()[0].get(), p);
        EXPECT_TRUE(p->Held());
        EXPECT_EQ(p->lifetime, tc.lifetime);
        EXPECT_EQ(headless::WindowPixels().At(45, 35), p->Current()->PixelAt(5, 5));
        EXPECT_EQ(screen->Controls().size(), tc.control ? 1u : 0u);
        screen.reset();
    }
}

// A clip taken back from the screen is its caller's outright: given to the screen alone again, its script
// ends it; held again, it stays.
TEST_F(RedrawTest, AClipTakenBackIsHeldOnlyIfAddedHeldAgain) {
    MakeScreen();
    auto c = std::make_unique<OClip>();
    AddSolidFrames(*c, 2, 30, 30, 0xFFFFFF);
    c->SetFrameScript(kFrameExpire, 0, 0, 0, 0);
    OClip* p = screen->Add(std::move(c));
    for (int t = 0; t < 10; ++t) screen->Tick(30);
    std::unique_ptr<OClip> back = screen->RemoveClip(p, false);
    ASSERT_EQ(back.get(), p);
    EXPECT_FALSE(back->Held());
    EXPECT_EQ(screen->Add(std::move(back)), p);
    for (int t = 0; t < 10; ++t) screen->Tick(30);
    ASSERT_EQ(screen->Clips().size(), 1u);
    auto all = screen->RemoveAllClips(false);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_FALSE(all[0]->Held());
    screen->AddClip(std::move(all[0]));
    for (int t = 0; t < 10; ++t) screen->Tick(30);
    EXPECT_TRUE(screen->Clips().empty());
}

// A refused clip comes back through Add when asked for, so that a caller can keep it without restating the
// screen's rule.
TEST_F(RedrawTest, ARefusedClipComesBackThroughAdd) {
    MakeScreen();
    auto empty = std::make_unique<OClipButton>();
    OClipButton* p = empty.get();
    std::unique_ptr<OClipButton> refused;
    EXPECT_EQ(screen->Add(std::move(empty), &refused), nullptr);
    EXPECT_EQ(refused.get(), p);
    EXPECT_TRUE(screen->Clips().empty());
    EXPECT_TRUE(screen->Controls().empty());
}

TEST_F(RedrawTest, SkipFlagPaintsNothingOnce) {
    MakeScreen();
    OClip* c = AddSolid(10, 10, 0x111111, 0, 0);
    screen->Show(&current);
    c->x = 50;
    screen->skipNextRedraw = true;
    const int blits = headless::BlitCount();
    screen->Tick(30);
    EXPECT_EQ(headless::BlitCount(), blits);
    EXPECT_FALSE(screen->skipNextRedraw);
    screen->Tick(30);
    EXPECT_GT(headless::BlitCount(), blits);
    EXPECT_EQ(Diff(), "");
}

TEST_F(RedrawTest, StableDepthSortAndModeOne) {
    MakeScreen(OEngine::kRedrawAll);
    OClip* a = AddSolid(4, 4, 1, 0, 0);
    OClip* b = AddSolid(4, 4, 2, 0, 0);
    OClip* c = AddSolid(4, 4, 3, 0, 0);
    a->z = 5;
    b->z = 10;
    c->z = 5;
    screen->SortClipsByDepth();
    ASSERT_EQ(screen->Clips().size(), 3u);
    EXPECT_EQ(screen->Clips()[0].get(), b);
    EXPECT_EQ(screen->Clips()[1].get(), a);
    EXPECT_EQ(screen->Clips()[2].get(), c);

    // A screen that redraws whole never piles up dirty rectangles.
    screen->Show(&current);
    for (int i = 0; i < 50; ++i) {
        OClip* n = AddSolid(4, 4, 9, i, i);
        screen->InvalidateClip(n);
        screen->RemoveClip(n, true);
        screen->Tick(30);
    }
    EXPECT_TRUE(screen->DirtyRects().empty());
    EXPECT_EQ(Diff(), "");
}

// A clip of several layers (an edit field: frame, text, cursor) under two changing clips. The second
// rectangle repaints the field again: its layers must stay inside that rectangle, or they cover what the
// first rectangle painted of the clip above.
TEST_F(RedrawTest, LayeredClipStaysInsideEachRectangle) {
    MakeScreen();
    OClipEdit* edit = AddEdit(5);
    for (char ch : std::string("abc")) edit->OnChar(ch, 0);
    ASSERT_GT(edit->layers.size(), 1u);
    OClip* first = AddSolid(10, 10, 0xC00000, 45, 105, 2);
    OClip* second = AddSolid(10, 10, 0x00C000, 100, 105, 2);
    first->z = second->z = 1;
    for (OClip* c : {first, second}) c->stopped = true;
    screen->SortClipsByDepth();
    screen->Show(&current);
    ASSERT_EQ(Diff(), "");

    first->SetFrame(1);
    second->SetFrame(1);
    screen->Tick(30);
    const auto shown = Window(), full = Reference();
    int differing = 0;
    for (size_t i = 0; i < shown.size(); ++i) differing += shown[i] != full[i];
    EXPECT_EQ(differing, 0) << Diff();
}

// A field whose text or cursor reaches past its picture: each change of what the overlays show (the blink,
// typing, the focus going) must be repainted where they were and where they are, also outside the picture.
// The field is focused before it is shown, so the whole redraw paints the cursor first.
TEST_F(RedrawTest, OverlaysBeyondThePictureAreRepainted) {
    struct Case {
        const char* name;
        int pictureWidth, pictureHeight;  // 0: animations without frames
        int textOffsetX, textOffsetY, viewWidth, viewHeight;
        double y;
        const char* steps;  // b: both phases of the blink, t: typing, f: the focus goes
    };
    const Case cases[] = {
        // The cursor (rows 98-110) hangs below a picture 20 rows high (85-104).
        {"the cursor's rows below a 250 x 20 picture", 250, 20, 7, 10, 235, 13, 85, "btf"},
        // The press outside takes the cursor away, the part of it past the picture too.
        {"a piece of the cursor after the focus goes", 1, 1, 0, 0, 1, 1, 40, "fbt"},
        // Nothing to show of the picture, but the text and cursor are drawn.
        {"animations without frames", 0, 0, 4, 2, 80, 20, 60, "tbf"},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        MakeScreen();
        OClip pictures;
        if (tc.pictureWidth > 0)
            cliptest::AddAnimations(pictures, {1, 1, 1}, tc.pictureWidth, tc.pictureHeight);
        else
            for (int a = 0; a < 3; ++a) pictures.AddAnimation();
        auto e = std::make_unique<OClipEdit>();
        e->CloneFrom(&pictures);
        e->x = 20;
        e->y = tc.y;
        e->textOffsetX = tc.textOffsetX;
        e->textOffsetY = tc.textOffsetY;
        e->viewWidth = tc.viewWidth;
        e->viewHeight = tc.viewHeight;
        e->style.size = 13;
        e->style.color = 0x000080;
        e->style.background = 0xE0E0E0;
        e->SetFocus(true);
        OClipEdit* edit = screen->Add(std::move(e));
        ASSERT_NE(edit, nullptr);
        OClipEdit::blinkAccumulator = 0;
        screen->Show(&current);
        ASSERT_EQ(Diff(), "");
        // Each case stops at its first stale pixel, and the next case still runs.
        [&] {
            for (const char* step = tc.steps; *step; ++step) {
                if (*step == 'b') {
                    for (int t = 0; t < 24; ++t) {
                        screen->Tick(30);
                        ASSERT_EQ(Diff(), "") << "blink tick " << t;
                    }
                } else if (*step == 't') {
                    for (char ch : std::string("ab")) {
                        edit->OnChar(ch, 0);
                        screen->Tick(30);
                        ASSERT_EQ(Diff(), "") << "typed " << ch;
                    }
                } else {
                    edit->SetFocus(false);
                    screen->Tick(30);
                    ASSERT_EQ(Diff(), "") << "focus gone";
                }
            }
        }();
        screen.reset();
    }
}

// Random scene changes; after every dirty-rectangle tick the window must show exactly what a full redraw of
// the same scene shows.
TEST_F(RedrawTest, DirtyRedrawEqualsFullRedrawUnderRandomChanges) {
    MakeScreen();
    std::mt19937 rng(12345);
    auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto frac = [&] { return uni(0, 3) * 0.25 * (uni(0, 1) ? 1 : -1); };
    std::vector<OClip*> live;
    OClipEdit* edit = nullptr;

    auto addClip = [&] {
        auto c = std::make_unique<OClip>();
        const int kind = uni(0, 3);
        const int w = uni(1, 40), h = uni(1, 40);
        const uint32_t rgb = static_cast<uint32_t>(uni(0, 0xFFFFFF));
        if (kind == 0) {
            AddSolidFrames(*c, uni(1, 4), w, h, rgb);
        } else if (kind == 1) {  // keyed, masked and offset frames of different sizes
            for (int f = 0; f < 3; ++f) {
                auto b = Solid(uni(1, 40), uni(1, 40), rgb + static_cast<uint32_t>(f));
                b->Row(0)[0] = 0x77;
                b->SetColorKey(-1);
                if (uni(0, 1)) {
                    uint8_t* m = b->AllocAlphaMask();
                    for (int i = 0; i < b->Width() * b->Height(); ++i)
                        m[i] = static_cast<uint8_t>(uni(0, 255));
                }
                b->drawOffsetX = uni(-5, 5);
                b->drawOffsetY = uni(-5, 5);
                b->drawMode = uni(0, 1) ? 0 : 128;
                c->AddFrame(std::move(b));
            }
        } else {  // animations with scripts
            for (int a = 0; a < 2; ++a) {
                OClip* an = c->AddAnimation();
                AddSolidFrames(*an, 3, uni(1, 30), uni(1, 30), rgb + static_cast<uint32_t>(a) * 0x40);
                an->SetFrameScript(kFrameGoto, 0, 1 - a, 2, -1);
            }
            c->SetFrame(0, 0);
        }
        c->x = uni(-30, 210) + frac();
        c->y = uni(-30, 160) + frac();
        c->z = uni(0, 5);
        // The screen's alone, so that lifetimes end some; the list is checked against the screen's below.
        screen->AddClip(std::move(c));
        live.push_back(screen->Clips().back().get());
    };
    for (int i = 0; i < 25; ++i) addClip();
    edit = AddEdit(0);
    screen->Show(&current);
    ASSERT_EQ(Diff(), "");

    for (int step = 0; step < 600; ++step) {
        const int op = uni(0, 9);
        OClip* c =
            live.empty() ? nullptr : live[static_cast<size_t>(uni(0, static_cast<int>(live.size()) - 1))];
        switch (op) {
            case 0:
                addClip();
                break;
            case 1:
                if (c) c->x += uni(-4, 4) + frac(), c->y += uni(-4, 4);
                break;
            case 2:
                if (c) c->x = uni(-40, 230) + frac(), c->y = uni(-40, 170) + frac();
                break;
            case 3:
                if (c) screen->SetClipVisible(c, !c->visible);
                break;
            case 4:
                if (c) c->SetFrame(uni(0, 3), uni(-1, 1));
                break;
            case 5:
                if (c) {
                    c->z = uni(0, 5);
                    screen->SortClipsByDepth();
                }
                break;
            case 6:
                if (c) {
                    screen->RemoveClip(c, true);
                    std::erase(live, c);
                }
                break;
            case 7:
                if (c && uni(0, 2) == 0) c->lifetime = uni(1, 60);
                break;
            case 8: {
                const int k = uni(0, 4);
                if (k == 0)
                    edit->OnKeyDown(vk::Left, 0);
                else if (k == 1)
                    edit->OnKeyDown(vk::End, 0);
                else if (k == 2)
                    edit->OnChar(8, 0);
                else
                    edit->OnChar(static_cast<signed char>('a' + uni(0, 25)), 0);
                break;
            }
            default:
                break;  // a plain tick: scripts run
        }
        screen->Tick(uni(10, 60));
        std::erase_if(live, [&](OClip* p) {
            for (const auto& q : screen->Clips())
                if (q.get() == p) return false;
            return true;
        });
        ASSERT_EQ(Diff(), "") << "step " << step << " op " << op;
        ASSERT_TRUE(screen->DirtyRects().empty());
    }
}

}  // namespace
