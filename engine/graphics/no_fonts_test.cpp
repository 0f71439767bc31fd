// A machine without fonts: texts stay blank, the first try says why (once), and drawing goes on.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/graphics/bitmap.h"
#include "engine/graphics/text_style.h"
#include "platform/headless/headless.h"

TEST(NoFonts, TextsStayBlankAndTheFirstTrySaysWhyOnce) {
    // Fontconfig reads its configuration at the first text of the process: this binary holds no other test.
    const auto dir = std::filesystem::temp_directory_path() / ("gh_no_fonts_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "empty");
    std::ofstream(dir / "fonts.conf")
        << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << (dir / "empty").string() << "</dir><cachedir>"
        << (dir / "cache").string() << "</cachedir></fontconfig>\n";
    ASSERT_EQ(::setenv("FONTCONFIG_FILE", (dir / "fonts.conf").c_str(), 1), 0);
    headless::Reset();
    InitTextDefaults();
    OBitmap b;
    b.Create(60, 40, 0x000000);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(b.DrawText("Ann 120", 2, 2));
        int w = -1, h = -1;
        EXPECT_FALSE(b.MeasureText("Ann 120", &w, &h));
        gTextStyle.size += 2;  // another font, not found either
    }
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) ASSERT_EQ(b.PixelAt(x, y), 0x000000u);
    ASSERT_EQ(headless::MessageBoxes().size(), 1u);
    EXPECT_NE(headless::MessageBoxes()[0].text.find("No fonts were found"), std::string::npos);
    std::filesystem::remove_all(dir);
}
