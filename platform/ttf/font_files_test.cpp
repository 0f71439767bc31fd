#include "platform/ttf/font_files.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// Fontconfig keeps its configuration until it is finished, as the game's text service does at exit.
class FontconfigEnvironment : public ::testing::Environment {
  public:
    void TearDown() override { FcFini(); }
};
const auto* const kFontconfig = ::testing::AddGlobalTestEnvironment(new FontconfigEnvironment);

// The table must name the very file fontconfig picks on a system with the Liberation faces (scripts/setup.sh
// installs them), so that text looks the same whichever finds it.
TEST(KnownFaceFile, IsTheFileFontconfigPicks) {
    struct Case {
        const char* face;
        bool bold, italic;
    };
    for (const Case c : {Case{"arial", false, false}, Case{"Arial", true, false}, Case{"ARIAL", false, true},
                         Case{"arial", true, true}, Case{"Times new roman", false, false},
                         Case{"times new roman", true, false}, Case{"TimesNewRoman", false, true},
                         Case{"Times New Roman", true, true}}) {
        SCOPED_TRACE(std::string(c.face) + (c.bold ? " bold" : "") + (c.italic ? " italic" : ""));
        const std::string known = platform::KnownFaceFile(c.face, c.bold, c.italic);
        // Empty where fontconfig has fonts or a configuration of the user's to choose from: it decides there.
        if (known.empty()) GTEST_SKIP() << "not the system's own font set-up";
        bool fileIsBold = !c.bold;
        EXPECT_EQ(known, platform::FontconfigFaceFile(c.face, c.bold, c.italic, fileIsBold));
        EXPECT_EQ(fileIsBold, c.bold);
    }
}

TEST(KnownFaceFile, LeavesEveryOtherFaceToFontconfig) {
    for (const char* face :
         {"", "Courier New", "Arial Black", "arialx", "Times", "Liberation Sans", "a rial x"})
        EXPECT_EQ(platform::KnownFaceFile(face, false, false), "") << face;
}

}  // namespace
