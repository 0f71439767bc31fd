/*
 * Holds the shared text style, resets it to its defaults and sets its face, truncated to fit.
 */
#include "engine/graphics/text_style.h"

#include <cstring>

TTextStyle gTextStyle;

void TTextStyle::SetFace(const char* name) {
    std::strncpy(face, name ? name : "", sizeof face - 1);
    face[sizeof face - 1] = '\0';
}

void InitTextDefaults() {
    gTextStyle = TTextStyle{};
}
