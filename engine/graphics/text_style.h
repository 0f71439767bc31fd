#pragma once
#include <cstdint>

enum TextStyleBits : uint32_t { kTextBold = 1, kTextItalic = 2, kTextUnderline = 4 };

struct TTextStyle {
    uint32_t color = 0;              // 0xRRGGBB
    uint32_t background = 0xFFFFFF;  // fills the text cells
    uint32_t bits = 0;               // TextStyleBits
    uint32_t charset = 1;
    int32_t size = 10;  // points
    char face[32] = "Arial";

    void SetFace(const char* name);
};

// The style every text operation reads; callers copy their own style into it first.
extern TTextStyle gTextStyle;

// Restores the defaults: black on white, 10 pt "Arial".
void InitTextDefaults();
