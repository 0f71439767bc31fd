/*
 * Exercises OClip's tick-driven frame script. Each table case builds a clip, ticks it at a fixed
 * interval and compares the frame shown after every tick. Other tests cover events, expiry,
 * lifetime countdown, the stopped flag, index handling, the split between frames and animations,
 * cloning and colour keys. A signature is the plain frame index for clips with their own frames,
 * and animation * 1000 + frame inside animations. RecordingClip captures the OnFrameEvent and
 * OnExpire callbacks so tests can assert on what the script fired.
 */
#include "engine/clip/clip.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/clip/clip_testing.h"

using cliptest::AddAnimations;
using cliptest::AddSolidFrames;

namespace {

// Records each frame event's two arguments in order and counts expiry calls, so a test can see
// which script actions fired and how often.
class RecordingClip : public OClip {
  public:
    void OnFrameEvent(int a1, int a2) override { events.push_back({a1, a2}); }
    void OnExpire() override { ++expired; }
    std::vector<std::pair<int, int>> events;
    int expired = 0;
};

// A clip stuck on frame 0 ticked three times gives "0 0 0 ", with every signature followed by a
// space.
std::string Ticks(OClip& c, int ms, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        c.Tick(ms);
        out += std::to_string(c.FrameSignature());
        out += ' ';
    }
    return out;
}

struct ScriptCase {
    const char* name;
    std::function<void(RecordingClip&)> setup;
    // tickMs is the length of every tick and ticks is how many are run.
    int tickMs, ticks;
    std::string frames;  // signature after each tick
};

TEST(ClipScript, FrameShownAfterEachTick) {
    // With 30 ms ticks the first step lands on the fourth tick (120 ms) and each later frame also
    // lasts four ticks; a 150 ms tick advances only one frame, and a single-frame clip stays at 0.
    const std::vector<ScriptCase> cases = {
        {"three frames loop, four 30 ms ticks each", [](RecordingClip& c) { AddSolidFrames(c, 3, 4, 4); }, 30,
         12, "0 0 0 1 1 1 1 2 2 2 2 0 "},
        {"150 ms ticks step once, never twice", [](RecordingClip& c) { AddSolidFrames(c, 3, 4, 4); }, 150, 4,
         "1 2 0 1 "},
        {"one frame never moves", [](RecordingClip& c) { AddSolidFrames(c, 1, 4, 4); }, 100, 3, "0 0 0 "},
        {"stop on frame 1",
         [](RecordingClip& c) {
             AddSolidFrames(c, 3, 4, 4);
             // Frame 1's stop holds the clip there once reached: the first tick steps 0 to 1 and
             // no later tick leaves it.
             c.SetFrameScript(kFrameStop, 0, 0, 1, -1);
         },
         100, 4, "1 1 1 1 "},
        {"goto frame 0 from the last",
         [](RecordingClip& c) {
             AddSolidFrames(c, 4, 4, 4);
             // The goto sits on frame 2, so leaving frame 2 lands on frame 1 and frames 1 and 2
             // alternate; frame 3 is never shown.
             c.SetFrameScript(kFrameGoto, 1, -1, 2, -1);
         },
         100, 6, "1 2 1 2 1 2 "},
        {"goto out of range shows 0",
         [](RecordingClip& c) {
             AddSolidFrames(c, 3, 4, 4);
             // Target 9 exceeds the three frames, so leaving frame 1 falls back to frame 0.
             c.SetFrameScript(kFrameGoto, 9, -1, 1, -1);
         },
         100, 4, "1 0 1 0 "},
        {"goto and stop",
         [](RecordingClip& c) {
             AddSolidFrames(c, 3, 4, 4);
             // Leaving frame 2 jumps to frame 0 and stays there; arg2 of 1000 on a clip without
             // animations changes nothing visible.
             c.SetFrameScript(kFrameGotoStop, 0, 1000, 2, -1);
         },
         100, 5, "1 2 0 0 0 "},
        {"unknown action does nothing",
         [](RecordingClip& c) {
             AddSolidFrames(c, 3, 4, 4);
             // Action 77 on frame 0 keeps the clip on frame 0 for every tick rather than stepping
             // to frame 1.
             c.SetFrameScript(77, 0, 0, 0, -1);
         },
         100, 3, "0 0 0 "},
        {"delay 200 with 30 ms ticks",
         [](RecordingClip& c) {
             AddSolidFrames(c, 2, 4, 4);
             // Stepping needs 200 ms: six ticks reach 180 ms and the seventh 210 ms, so frame 1
             // first appears after tick 7.
             c.frameDelay = 200;
         },
         30, 8, "0 0 0 0 0 0 1 1 "},
        // Animations: signature = animation * 1000 + frame.
        {"goto within the animation (q = -1)",
         [](RecordingClip& c) {
             AddAnimations(c, {3, 2});
             c.SetFrame(0, 0);
             // The last two arguments address frame 1 of animation 0; arg2 of -1 keeps the goto
             // inside that animation, so 1 and 0 alternate.
             c.SetFrameScript(kFrameGoto, 0, -1, 1, 0);
         },
         100, 4, "1 0 1 0 "},
        {"goto other animation",
         [](RecordingClip& c) {
             AddAnimations(c, {3, 2});
             c.SetFrame(0, 0);
             // Leaving animation 0's frame 1 lands on animation 1 frame 1 (1001); that two-frame
             // animation then wraps to its frame 0 (1000).
             c.SetFrameScript(kFrameGoto, 1, 1, 1, 0);
         },
         100, 3, "1 1001 1000 "},
        {"goto animation out of range is 0",
         [](RecordingClip& c) {
             AddAnimations(c, {3, 2});
             c.SetFrame(0, 1);
             // Animation 7 does not exist, so the jump lands on animation 0 with frame 2 kept, and
             // the next step wraps to 0.
             c.SetFrameScript(kFrameGoto, 2, 7, 0, 1);
         },
         100, 2, "2 0 "},
        {"goto-stop q = -1 keeps the parent's animation",
         [](RecordingClip& c) {
             AddAnimations(c, {3, 3});
             c.SetFrame(0, 1);
             // With arg2 -1 the jump stays in animation 1, shows frame 2 and stops there,
             // signature 1002.
             c.SetFrameScript(kFrameGotoStop, 2, -1, 0, 1);
         },
         100, 3, "1002 1002 1002 "},
        {"goto-stop q = 1000 jumps within the animation",
         [](RecordingClip& c) {
             AddAnimations(c, {3, 3});
             c.SetFrame(0, 1);
             // Frame 9 is out of range so the jump lands on frame 0, and arg2 1000 keeps animation
             // 1.
             c.SetFrameScript(kFrameGotoStop, 9, 1000, 1, 1);
         },
         100, 3, "1001 1000 1000 "},
        {"goto-stop into another animation",
         [](RecordingClip& c) {
             AddAnimations(c, {3, 3});
             c.SetFrame(0, 0);
             // arg2 1 moves from animation 0 to animation 1 frame 2 and stops there.
             c.SetFrameScript(kFrameGotoStop, 2, 1, 0, 0);
         },
         100, 3, "1002 1002 1002 "},
    };
    for (const auto& tc : cases) {
        // All cases share one test, so the trace labels any failure with the case name.
        SCOPED_TRACE(tc.name);
        // A fresh clip per case keeps one case's script settings from leaking into the next.
        RecordingClip c;
        tc.setup(c);
        EXPECT_EQ(Ticks(c, tc.tickMs, tc.ticks), tc.frames);
    }
}

TEST(ClipScript, EventsAndExpiry) {
    RecordingClip c;
    AddSolidFrames(c, 3, 4, 4);
    // The event on frame 1 fires once as the clip leaves that frame, and stepping goes on to 2 and
    // back to 0.
    c.SetFrameScript(kFrameEvent, 7, 8, 1, -1);
    EXPECT_EQ(Ticks(c, 100, 3), "1 2 0 ");
    EXPECT_EQ(c.events, (std::vector<std::pair<int, int>>{{7, 8}}));

    // Frame 0 now expires: the next tick zeroes lifetime and calls OnExpire once.
    c.SetFrameScript(kFrameExpire, 0, 0, 0, -1);
    c.Tick(100);
    EXPECT_EQ(c.lifetime, 0);
    EXPECT_EQ(c.expired, 1);

    // Inside an animation the parent dies and hears the event.
    RecordingClip p;
    AddAnimations(p, {2, 2});
    p.SetFrame(0, 1);
    p.SetFrameScript(kFrameEvent, 1, 2, 0, 1);
    p.SetFrameScript(kFrameExpire, 0, 0, 1, 1);
    // The first tick leaves frame 0 and fires the event, and the second leaves frame 1 and
    // expires.
    p.Tick(100);
    p.Tick(100);
    EXPECT_EQ(p.events, (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_EQ(p.lifetime, 0);
    EXPECT_EQ(p.expired, 1);
    // The callbacks and the zeroed lifetime land on the parent; the animation's own lifetime stays
    // -1.
    EXPECT_EQ(p.animations[1]->lifetime, -1);
}

TEST(ClipScript, LifetimeCountsDownToZero) {
    OClip c;
    AddSolidFrames(c, 1, 2, 2);
    // 250 drops by 100 per tick to 150 and 50, then stops at 0 instead of going negative.
    c.lifetime = 250;
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        c.Tick(100);
        seen.push_back(c.lifetime);
    }
    EXPECT_EQ(seen, (std::vector<int>{150, 50, 0, 0}));
}

TEST(ClipScript, StoppedTravelsBetweenParentAndAnimation) {
    OClip p;
    AddAnimations(p, {3, 3});
    p.SetFrame(0, 0);
    p.stopped = true;  // the owner stops the parent
    // A stopped parent does not step and passes its stopped flag down to the shown animation.
    p.Tick(100);
    EXPECT_EQ(p.FrameSignature(), 0);
    EXPECT_TRUE(p.animations[0]->stopped);

    OClip q;
    AddAnimations(q, {3});
    q.SetFrame(0, 0);
    q.SetFrameScript(kFrameStop, 0, 0, 1, 0);
    // After two ticks, the stop on animation 0's frame 1 has set the parent's stopped flag.
    q.Tick(100);
    q.Tick(100);
    EXPECT_TRUE(q.stopped);
}

TEST(Clip, SetFrameAndScriptIndicesAreClamped) {
    OClip c;
    AddSolidFrames(c, 3, 4, 4);
    // Each out-of-range index, whether past the end, negative or equal to the count, resets
    // currentFrame to 0 even after SetFrame(2).
    for (int f : {7, -1, 3}) {
        c.SetFrame(2);
        c.SetFrame(f);
        EXPECT_EQ(c.currentFrame, 0) << f;
        EXPECT_EQ(c.Current(), c.frames[0].get());
    }
    // Unlike SetFrame, an out-of-range frame index here, 9 or -4, writes the script of the last
    // frame, frames[2].
    c.SetFrameScript(kFrameGoto, 5, 6, 9, -1);
    EXPECT_EQ(c.frames[2]->frameAction, kFrameGoto);
    EXPECT_EQ(c.frames[2]->frameArg1, 5);
    c.SetFrameScript(kFrameStop, 0, 0, -4, -1);
    EXPECT_EQ(c.frames[2]->frameAction, kFrameStop);

    // An empty clip takes SetFrame, SetFrameScript and Tick without effect and shows no frame.
    OClip empty;
    empty.SetFrame(3, 2);
    empty.SetFrameScript(1, 0, 0, 0, 0);
    empty.Tick(500);
    EXPECT_EQ(empty.Current(), nullptr);
}

TEST(Clip, FramesAndAnimationsExcludeEachOther) {
    OClip c;
    // The animation frame size given to AddAnimations becomes the clip's width and height.
    AddAnimations(c, {2, 3}, 6, 5);
    EXPECT_EQ(c.width, 6);
    EXPECT_EQ(c.height, 5);
    // The parent shows the first frame of the animation filled last.
    EXPECT_EQ(c.Current(), c.animations[1]->frames[0].get());
    c.x = 10;
    c.y = 20;
    // Adding a frame to a clip holding animations drops them, resets x and y to 0 and takes the
    // frame's width.
    c.AddFrame(cliptest::Solid(3, 3, 0));
    EXPECT_TRUE(c.animations.empty());
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.y, 0);
    EXPECT_EQ(c.width, 3);
    ASSERT_EQ(c.frames.size(), 1u);
    // Adding an animation in turn drops the frames; animCount and layers each count the one
    // animation.
    c.AddAnimation();
    EXPECT_TRUE(c.frames.empty());
    EXPECT_EQ(c.animCount, 1);
    ASSERT_EQ(c.layers.size(), 1u);
}

TEST(Clip, CloneSharesPixelsAndRecurses) {
    OClip src;
    AddSolidFrames(src, 2, 4, 4);
    src.SetFrameScript(kFrameGoto, 1, 2, 1, -1);
    src.frames[0]->drawOffsetX = 5;
    {
        OClip a(src), b(src);
        // The count less one leaves out the source's own share, so 2 means both clones share its
        // pixels, and 0 after they are destroyed.
        EXPECT_EQ(src.frames[0]->Data().use_count() - 1, 2);
        EXPECT_EQ(a.frames[0]->Data(), src.frames[0]->Data());
        // Per-frame fields such as the draw offset and script arguments are copied, and the clone
        // starts on frame 0.
        EXPECT_EQ(a.frames[0]->drawOffsetX, 5);
        EXPECT_EQ(a.frames[1]->frameAction, kFrameGoto);
        EXPECT_EQ(a.frames[1]->frameArg2, 2);
        EXPECT_EQ(a.Current(), a.frames[0].get());
    }
    EXPECT_EQ(src.frames[0]->Data().use_count() - 1, 0);

    OClip anims;
    AddAnimations(anims, {2, 1});
    OClip copy;
    copy.CloneFrom(&anims);
    ASSERT_EQ(copy.animations.size(), 2u);
    // CloneFrom reparents the copied animations to the copy and, unlike AddAnimations, shows
    // animation 0; frameCount is that animation's two frames.
    EXPECT_EQ(copy.animations[0]->parent, &copy);
    EXPECT_EQ(copy.Current(), copy.animations[0]->frames[0].get());
    EXPECT_EQ(copy.frameCount, 2);
    EXPECT_EQ(anims.animations[1]->frames[0]->Data().use_count() - 1, 1);

    // A clip cannot clone itself empty, nor take a source holding both kinds.
    copy.CloneFrom(&copy);
    EXPECT_EQ(copy.animations.size(), 2u);
    OClip both;
    AddSolidFrames(both, 1, 2, 2);
    auto extra = std::make_unique<OClip>();
    both.animations.push_back(std::move(extra));
    copy.CloneFrom(&both);
    EXPECT_EQ(copy.animations.size(), 2u);
}

TEST(Clip, SetColorKeyAllReachesEveryAnimation) {
    OClip c;
    AddAnimations(c, {2, 2});
    // -1 is kFrameKeyTopLeft: each frame's key becomes its own top-left pixel, checked per frame
    // because every frame has its own colour.
    c.SetColorKeyAll(-1);
    for (auto& a : c.animations)
        for (auto& f : a->frames) EXPECT_EQ(static_cast<uint32_t>(f->colorKey), f->PixelAt(0, 0));
    // An explicit 0xRRGGBB key reaches the last frame of the last animation too.
    c.SetColorKeyAll(0x00FF00);
    EXPECT_EQ(c.animations[1]->frames[1]->colorKey, 0x00FF00);
}

}  // namespace
