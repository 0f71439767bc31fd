#pragma once
// A headless main window for screen tests.
#include <gtest/gtest.h>

#include "engine/screen/engine.h"
#include "engine/window/window.h"
#include "platform/headless/headless.h"

namespace screentest {

class TestWindow : public OWindow {
  public:
    bool OnCreate() override { return true; }
};

// Whether the clip is in the screen's list (compared, never read).
inline bool OnScreen(const OEngine& screen, const OClip* clip) {
    for (const auto& c : screen.Clips())
        if (c.get() == clip) return true;
    return false;
}

class WindowFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        ASSERT_TRUE(window.Create("t", "OMainWindow", 800, 600));
    }
    TestWindow window;
};

}  // namespace screentest
