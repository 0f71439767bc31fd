#pragma once
// One check box per template clip, of which exactly one is checked after a selection.
#include <memory>
#include <span>
#include <vector>

#include "engine/screen/engine.h"

class ARadioGroup {
  public:
    // The boxes take their templates' positions and depths (x, y, z and spacing are only recorded). Given
    // widths widen the hit areas; they are used only when there is one for every template.
    ARadioGroup(OEngine* owner, std::span<const OClip* const> templates, int x, int y, int z, int spacing,
                std::span<const int> widths = {});
    virtual ~ARadioGroup();
    ARadioGroup(const ARadioGroup&) = delete;
    ARadioGroup& operator=(const ARadioGroup&) = delete;

    // Indices past the last box change nothing.
    void Select(unsigned i);
    virtual bool OnClick(OClipControl* control);

    OEngine* owner;
    unsigned selected = 0;
    int x, y, z;
    int spacing;
    std::vector<OClipCheckBox*> boxes;

  private:
    std::vector<std::unique_ptr<OClip>> kept_;
};
