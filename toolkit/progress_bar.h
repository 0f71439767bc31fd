#pragma once
// A segment slider: a row of check boxes cloned from one picture; value v lights segments 0 to v.
#include <memory>
#include <vector>

#include "engine/screen/engine.h"

class AProgressBar {
  public:
    // Segment i sits at x + (i + 1) * gap + the widths of the segments before it; the gap may be negative.
    AProgressBar(OEngine* owner, int count, int x, int y, int z, int gap, const OClip* segmentPicture);
    virtual ~AProgressBar();
    AProgressBar(const AProgressBar&) = delete;
    AProgressBar& operator=(const AProgressBar&) = delete;

    // Values above the segment count change nothing.
    void SetValue(unsigned v);
    // True for one of the segments, after setting the value to its index.
    virtual bool OnClick(OClipControl* control);

    OEngine* owner;
    std::vector<OClipCheckBox*> segments;
    int value = 0;
    int x, y;
    int runningWidth = 0;
    int z;

  private:
    std::vector<std::unique_ptr<OClip>> kept_;
};
