#pragma once

// Left, top, right, bottom; right and bottom exclusive. Two rectangles overlap only when they share a pixel.
struct ORect {
    int left = 0, top = 0, right = 0, bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool operator==(const ORect&) const = default;
};
