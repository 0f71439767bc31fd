/*
 * Shows a whole number as a row of clips, each cloned from one digit template, handed to the owner
 * screen and tracked in digits. Build lays the places out left to right and sets the value once.
 * SetValue then writes digits right to left by choosing each place's animation. SetRolling only
 * moves places between a random frame and their last, stopped frame. The destructor withdraws
 * every place from the owner before the template is released.
 */
#include "toolkit/clip_num.h"

#include "engine/random/main_random.h"
#include "toolkit/widget_clips.h"

namespace {

// Frames of the animation being played, or of the clip's own frames when it has none; a current
// index outside the list counts as zero frames.
int FramesOfCurrent(const OClip& c) {
    if (!c.animations.empty()) {
        const int a = c.currentAnim;
        if (a < 0 || a >= static_cast<int>(c.animations.size())) return 0;
        return static_cast<int>(c.animations[static_cast<size_t>(a)]->frames.size());
    }
    return static_cast<int>(c.frames.size());
}

int FramesOf(const OClip& c, int anim) {
    if (anim < 0 || anim >= static_cast<int>(c.animations.size())) return 0;
    return static_cast<int>(c.animations[static_cast<size_t>(anim)]->frames.size());
}

// A draw mod (n - 1), never the last frame; frame 0 when that leaves nothing to pick.
int RandomFrame(int n) {
    return MainRandom().Draw(n - 1);
}

}  // namespace

AClipNum::AClipNum(OEngine* ownerScreen, const OClip* digitClip, int value, int count, double px, double py,
                   int gap, int pz)
    : x(px),
      y(py),
      digitCount(count),
      owner(ownerScreen),
      digitTemplate(std::make_unique<OClip>()),
      spacing(gap) {
    if (digitClip) digitTemplate->CloneFrom(digitClip);
    Build(value, pz);
}

AClipNum::AClipNum(OEngine* ownerScreen, const std::string& path, int value, int count, double px, double py,
                   int gap, int pz)
    : x(px),
      y(py),
      digitCount(count),
      owner(ownerScreen),
      digitTemplate(std::make_unique<OClip>()),
      spacing(gap) {
    digitTemplate->LoadFromFile(path.c_str());
    Build(value, pz);
}

void AClipNum::Build(int value, int pz) {
    width = static_cast<double>(digitTemplate->width + spacing) * digitCount;
    height = digitTemplate->height;
    z = pz;
    // Each place starts where the previous one ended plus spacing: with width 10, spacing 2 and
    // three places they sit at x, x + 12 and x + 24, and the final width, which drops the trailing
    // gap, is 34.
    int pen = static_cast<int>(x);
    for (int i = 0; i < digitCount; ++i) {
        auto place = std::make_unique<OClip>();
        place->CloneFrom(digitTemplate.get());
        place->x = pen;
        place->y = y;
        place->z = z;
        place->SetFrame(0, 0);
        pen += place->width + spacing;
        digits.push_back(HandToOwner(owner, std::move(place), kept_));
    }
    width = pen - x - spacing;
    SetValue(value, false);
    visible = true;
}

AClipNum::~AClipNum() {
    RemoveFromOwner(owner, digits);
    digits.clear();
    digitTemplate.reset();
}

void AClipNum::SetValue(int value, bool rolling) {
    int v = value;
    // Places are filled right to left, one decimal digit each: 507 on four places gives 7, 0, 5, 0
    // from the right. Digits beyond the count are dropped, so 12345 on three places shows 345.
    // std::abs turns the negative remainders of a negative value into digits.
    for (int i = digitCount - 1; i >= 0; --i) {
        OClip& place = *digits[static_cast<size_t>(i)];
        const int d = std::abs(v % 10);
        place.x = x + i * (place.width + spacing);
        place.y = y;
        place.z = z;
        v /= 10;
        // A place without digit pictures has nothing to show.
        if (place.animations.empty()) continue;
        const int n = FramesOfCurrent(place);
        if (!rolling) {
            place.stopped = false;
            place.SetFrame(0, d);
        } else if (v != 0 || d != 0) {
            place.stopped = false;
            place.SetFrame(RandomFrame(n), d);
        } else {
            place.stopped = true;
            place.SetFrame(FramesOf(place, 0) - 1, 0);
        }
    }
}

void AClipNum::SetRolling(bool on) {
    for (int i = digitCount - 1; i >= 0; --i) {
        OClip& place = *digits[static_cast<size_t>(i)];
        if (place.animations.empty()) continue;
        const int n = FramesOfCurrent(place);
        if (on) {
            place.stopped = false;
            place.SetFrame(RandomFrame(n), place.currentAnim);
        } else {
            place.stopped = true;
            place.SetFrame(n - 1, place.currentAnim);
        }
    }
}

void AClipNum::SetVisible(bool on) {
    for (OClip* d : digits)
        if (owner)
            owner->SetClipVisible(d, on);
        else
            d->visible = on;
    visible = on;
}
