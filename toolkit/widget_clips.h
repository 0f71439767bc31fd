#pragma once
// Widgets that are not clips put their clips into the owner screen's lists, held, since the widget keeps
// their pointers. A clip the owner refuses (it has no pictures), or every clip when there is no owner, stays
// with the widget instead, so that the widget's pointers are always valid.
#include <memory>
#include <vector>

#include "engine/screen/engine.h"

template <class T>
T* HandToOwner(OEngine* owner, std::unique_ptr<T> clip, std::vector<std::unique_ptr<OClip>>& kept) {
    std::unique_ptr<T> refused;
    if (!owner)
        refused = std::move(clip);
    else if (T* p = owner->Add(std::move(clip), &refused))
        return p;
    T* p = refused.get();
    kept.push_back(std::move(refused));
    return p;
}

// Takes the widget's clips back out of the owner and deletes them, last to first.
inline void RemoveFromOwner(OEngine* owner, const std::vector<OClip*>& clips) {
    if (!owner) return;
    for (auto it = clips.rbegin(); it != clips.rend(); ++it)
        if (*it) owner->RemoveClip(*it, true);
}
