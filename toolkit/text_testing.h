#pragma once
// A fixed-width stand-in for fonts: every byte advances `advance` pixels (bold adds `boldExtra`), a space
// advances `space`, and the cell is as high as the style's size in points. Drawing paints the cell in the
// background and a solid block of ink inside each glyph, and records every call.
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/bitmap.h"
#include "toolkit/text_renderer.h"

namespace texttest {

class FixedRenderer : public ATextRenderer {
  public:
    struct Call {
        std::string text;
        int x, y;
        TTextStyle style;
        const OBitmap* target;
    };

    int advance = 10, space = 4, boldExtra = 2;
    std::vector<Call> calls;

    int Advance(const TTextStyle& s, char c) const {
        if (c == ' ') return space;
        return advance + ((s.bits & kTextBold) ? boldExtra : 0);
    }

    bool Measure(const TTextStyle& s, std::string_view text, int& w, int& h) override {
        w = 0;
        for (char c : text) w += Advance(s, c);
        h = s.size;
        return true;
    }

    void Draw(OBitmap& target, const TTextStyle& s, std::string_view text, int x, int y) override {
        calls.push_back({std::string(text), x, y, s, &target});
        int w = 0, h = 0;
        Measure(s, text, w, h);
        const uint32_t keep = target.fillColor;
        target.fillColor = s.background;
        ORect cell{x, y, x + w, y + h};
        target.Fill(&cell);
        target.fillColor = s.color;
        int pen = x;
        for (char c : text) {
            const int a = Advance(s, c);
            if (c != ' ' && c != '\t' && a > 2 && h > 2) {
                ORect ink{pen + 1, y + 1, pen + a - 1, y + h - 1};
                target.Fill(&ink);
            }
            pen += a;
        }
        target.fillColor = keep;
    }
};

// Markup shaped like the help text: headings, styles, tabs, alignment changes and wrapped paragraphs, at
// least minBytes long, ending with the word THE_END.
inline std::string HelpLikeText(size_t minBytes) {
    std::string help;
    for (int i = 0; help.size() < minBytes; ++i) {
        help += "<font_size_14><b>Section " + std::to_string(i) + "</b></font_size><br>";
        help += "<justify>Words of the help text <i>in italics</i> and <u>underlined</u><tab>with a tab, ";
        help += "<center>centred words<left> and more words to wrap over several lines of the box.<br>\n";
    }
    help += "THE_END";
    return help;
}

}  // namespace texttest
