/*
 * Builds dialog controls from the shared button, caption and frame picture sets. Each builder
 * makes a fresh object and copies the picture only when the index is inside the set, so a bad
 * index or an unloaded set leaves the object empty.
 */
#include "app/dialogs/dialog_pictures.h"

#include "toolkit/shared_assets.h"

namespace {

// Negatives are rejected before the cast to size_t, where -1 would become a huge index; an empty
// set gives null for every index.
template <class T>
const OClip* At(const std::vector<std::unique_ptr<T>>& set, int index) {
    if (index < 0 || static_cast<size_t>(index) >= set.size()) return nullptr;
    return set[static_cast<size_t>(index)].get();
}

}  // namespace

const OClip* ButtonPicture(int index) {
    return At(gButtonPictures, index);
}

// The button keeps its pixelExact setting even when it gets no picture.
std::unique_ptr<OClipButton> ButtonFromPicture(int index, bool pixelExact) {
    auto b = std::make_unique<OClipButton>();
    if (const OClip* p = ButtonPicture(index)) b->CloneFrom(p);
    b->pixelExact = pixelExact;
    return b;
}

std::unique_ptr<OClipCheckBox> CheckBoxFromPicture(int index) {
    auto b = std::make_unique<OClipCheckBox>();
    if (const OClip* p = ButtonPicture(index)) b->CloneFrom(p);
    return b;
}

std::unique_ptr<OClip> ClipFromButtonPicture(int index) {
    auto c = std::make_unique<OClip>();
    if (const OClip* p = ButtonPicture(index)) c->CloneFrom(p);
    return c;
}

// Reads the caption set, not the button set that the other builders use.
std::unique_ptr<OClip> CaptionFromPicture(int index) {
    auto c = std::make_unique<OClip>();
    if (const OClip* p = At(gCaptionPictures, index)) c->CloneFrom(p);
    return c;
}

// The frame keeps whatever it held when the index is out of range.
void CloneFramePicture(OClip& frame, int index) {
    if (const OClip* p = At(gFramePictures, index)) frame.CloneFrom(p);
}

// Null is ignored, so callers can pass a pointer from a builder whose picture failed.
void Place(OClip* clip, double x, double y, double z) {
    if (!clip) return;
    clip->x = x;
    clip->y = y;
    clip->z = z;
}

// For example, a dialog 400 wide and a clip 100 wide give 150, and an odd gap rounds down. A clip
// wider than the dialog gives a negative x.
int CentredX(int dialogWidth, const OClip* clip) {
    return clip ? (dialogWidth - clip->width) / 2 : 0;
}

void SetChecked(OClipCheckBox* box, bool on) {
    if (!box) return;
    if (on)
        box->Check();
    else
        box->Uncheck();
}
