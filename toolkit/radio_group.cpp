/*
 * Builds one check box per template and hands each to the owner screen. Select, called directly or
 * from a matching click, unchecks every box before checking the chosen one.
 */
#include "toolkit/radio_group.h"

#include "toolkit/widget_clips.h"

ARadioGroup::ARadioGroup(OEngine* ownerScreen, std::span<const OClip* const> templates, int px, int py,
                         int pz, int gap, std::span<const int> widths)
    : owner(ownerScreen), x(px), y(py), z(pz), spacing(gap) {
    // A short widths list would be read past its end.
    const bool useWidths = !widths.empty() && widths.size() >= templates.size();
    for (size_t i = 0; i < templates.size(); ++i) {
        auto box = std::make_unique<OClipCheckBox>();
        const OClip* t = templates[i];
        // A null template leaves a default box in its slot, so indices still match the template
        // list.
        if (t) {
            box->CloneFrom(t);
            box->x = t->x;
            box->y = t->y;
            box->z = t->z;
        }
        OClipCheckBox* p = HandToOwner(owner, std::move(box), kept_);
        boxes.push_back(p);
        if (useWidths) p->width = widths[i];
    }
}

ARadioGroup::~ARadioGroup() {
    RemoveFromOwner(owner, {boxes.begin(), boxes.end()});
}

void ARadioGroup::Select(unsigned i) {
    // An index past the end changes neither the boxes nor selected.
    if (i >= boxes.size()) return;
    for (OClipCheckBox* b : boxes) b->Uncheck();
    boxes[i]->Check();
    selected = i;
}

bool ARadioGroup::OnClick(OClipControl* control) {
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i] == control) {
            Select(static_cast<unsigned>(i));
            return true;
        }
    }
    return false;
}
