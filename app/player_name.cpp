/*
 * Keeps, in order, only the characters that OClipEdit::AcceptsChar accepts.
 */
#include "app/player_name.h"

#include "engine/controls/clip_edit.h"

std::string FilterNameChars(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (const char c : name)
        if (OClipEdit::AcceptsChar(static_cast<signed char>(c))) out += c;
    return out;
}
