#pragma once
// A whole number shown as a row of digit clips, each a clone of one clip whose animation d shows digit d.
#include <memory>
#include <string>
#include <vector>

#include "engine/screen/engine.h"

class AClipNum {
  public:
    // The template is copied (null leaves it empty).
    AClipNum(OEngine* owner, const OClip* digitClip, int value, int digitCount, double x, double y,
             int spacing, int z);
    // The template is read from a clip file; a file that does not load leaves it empty.
    AClipNum(OEngine* owner, const std::string& path, int value, int digitCount, double x, double y,
             int spacing, int z);
    virtual ~AClipNum();
    AClipNum(const AClipNum&) = delete;
    AClipNum& operator=(const AClipNum&) = delete;

    // Rolling: places run from a random frame, leading zeros stand still on a zero.
    void SetValue(int value, bool rolling);
    void SetRolling(bool on);
    void SetVisible(bool on);

    double x, y;
    double width = 0, height = 0;
    double z = 0;
    int digitCount;
    bool visible = true;
    std::vector<OClip*> digits;
    OEngine* owner;
    std::unique_ptr<OClip> digitTemplate;
    int spacing;

  private:
    void Build(int value, int z);

    std::vector<std::unique_ptr<OClip>> kept_;
};
