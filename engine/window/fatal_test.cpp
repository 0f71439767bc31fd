/*
 * Checks FatalExit's paths: a handler that throws returns control to the test, while the default
 * path and a handler that returns both end a child process with code 255 after the clean-up.
 */
#include "engine/window/fatal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/headless/headless.h"

namespace {

// Thrown by the handler so FatalExit ends by exception instead of ending the test process.
struct Ended {};

TEST(FatalExit, HandlerSeesTheMessageAndTheCode) {
    headless::Reset();
    std::string message;
    int code = 0;
    SetFatalHandler([&](const std::string& m, int c) {
        message = m;
        code = c;
        throw Ended{};
    });
    EXPECT_THROW(FatalExit("Error: file %s not found!", "clp/but17.clp"), Ended);
    // Restored so later tests see the default path.
    SetFatalHandler(nullptr);
    EXPECT_EQ(message, "Error: file clp/but17.clp not found!");
    EXPECT_EQ(code, 255);
    ASSERT_EQ(headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(headless::MessageBoxes()[0].text, message);
    // The empty caption comes from ShowErrorMessage, which FatalExit uses.
    EXPECT_EQ(headless::MessageBoxes()[0].caption, "");
}

TEST(FatalExit, AHandlerMayThrow) {
    headless::Reset();
    SetFatalHandler([](const std::string& m, int) { throw std::runtime_error(m); });
    EXPECT_THROW(FatalExit("File i1.clp not found!!!"), std::runtime_error);
    SetFatalHandler(nullptr);
}

TEST(FatalExitDeathTest, DefaultEndsWith255AfterTheCleanup) {
    // The threadsafe style runs the death statement in a freshly started child, so the
    // process-ending _Exit is observed from outside.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            headless::Reset();
            SetFatalCleanup([] { std::fputs("cleanup ran\n", stderr); });
            FatalExit("Error loading confiruration.\n Please reinstall.");
        },
        ::testing::ExitedWithCode(255), "cleanup ran");
}

// A handler that only records does not keep the process alive: the caller never goes on.
TEST(FatalExitDeathTest, AHandlerThatReturnsStillEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern, anchored with $, requires the handler's line, then the clean-up's, then nothing
    // more, so the caller's line is never reached.
    EXPECT_EXIT(
        {
            headless::Reset();
            SetFatalCleanup([] { std::fputs("cleanup ran\n", stderr); });
            SetFatalHandler(
                [](const std::string& m, int c) { std::fprintf(stderr, "seen %d: %s\n", c, m.c_str()); });
            FatalExit("File i1.clp not found!!!");
            std::fputs("the caller went on\n", stderr);
        },
        ::testing::ExitedWithCode(255), "seen 255: File i1.clp not found!!!\ncleanup ran\n$");
}

}  // namespace
