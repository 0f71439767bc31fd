#pragma once
// Clones from the shared picture sets that every dialog builds its controls from. An index past a set, or a
// set that is not loaded, gives an empty clip (which a screen refuses to add).
#include <memory>

#include "engine/controls/clip_control.h"

class OEngine;

std::unique_ptr<OClipButton> ButtonFromPicture(int index, bool pixelExact = true);
std::unique_ptr<OClipCheckBox> CheckBoxFromPicture(int index);
std::unique_ptr<OClip> ClipFromButtonPicture(int index);
std::unique_ptr<OClip> CaptionFromPicture(int index);
void CloneFramePicture(OClip& frame, int index);
const OClip* ButtonPicture(int index);
// Checks or unchecks; nothing for null.
void SetChecked(OClipCheckBox* box, bool on);
// Position and depth in dialog coordinates.
void Place(OClip* clip, double x, double y, double z);
// Centred horizontally in a dialog of the given width.
int CentredX(int dialogWidth, const OClip* clip);
