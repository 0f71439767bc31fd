#pragma once
// A headless main window for screen tests.
#include <gtest/gtest.h>

#include "engine/window/window.h"
#include "platform/headless/headless.h"

namespace screentest {

class TestWindow : public OWindow {
  public:
    bool OnCreate() override { return true; }
};

class WindowFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        ASSERT_TRUE(window.Create("t", "OMainWindow", 800, 600));
    }
    TestWindow window;
};

}  // namespace screentest
