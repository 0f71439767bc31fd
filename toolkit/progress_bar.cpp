/*
 * Lays out a row of check-box segments, hands them to the owner screen, and lights the first v + 1
 * of them on SetValue or on a click.
 */
#include "toolkit/progress_bar.h"

#include "toolkit/widget_clips.h"

AProgressBar::AProgressBar(OEngine* ownerScreen, int count, int px, int py, int pz, int gap,
                           const OClip* picture)
    : owner(ownerScreen), x(px), y(py), z(pz) {
    for (int i = 0; i < count; ++i) {
        auto box = std::make_unique<OClipCheckBox>();
        if (picture) box->CloneFrom(picture);
        // With segments 10 wide and a gap of 3, the first sits at x + 3 and the second at x + 16.
        box->x = x + runningWidth + gap;
        box->y = y;
        box->z = z;
        box->Uncheck();
        runningWidth += box->width + gap;
        segments.push_back(HandToOwner(owner, std::move(box), kept_));
    }
}

AProgressBar::~AProgressBar() {
    RemoveFromOwner(owner, {segments.begin(), segments.end()});
}

void AProgressBar::SetValue(unsigned v) {
    if (v > segments.size()) return;
    for (size_t i = 0; i < segments.size(); ++i) {
        // The comparison is inclusive: value 0 lights segment 0, and a value equal to the count
        // lights every segment.
        if (i <= v)
            segments[i]->Check();
        else
            segments[i]->Uncheck();
    }
    value = static_cast<int>(v);
}

bool AProgressBar::OnClick(OClipControl* control) {
    for (size_t i = 0; i < segments.size(); ++i) {
        if (segments[i] == control) {
            SetValue(static_cast<unsigned>(i));
            return true;
        }
    }
    return false;
}
