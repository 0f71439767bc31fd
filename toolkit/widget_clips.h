#pragma once
// Widgets that are not clips put their clips into the owner screen's lists. A clip the owner refuses (it has
// no pictures) stays with the widget instead, so that the widget's pointers are always valid.
#include <memory>
#include <vector>

#include "engine/screen/engine.h"

template <class T>
T* HandToOwner(OEngine* owner, std::unique_ptr<T> clip, std::vector<std::unique_ptr<OClip>>& kept) {
    T* p = clip.get();
    if (owner && clip->HasPictures())
        owner->Add<T>(std::move(clip));
    else
        kept.push_back(std::move(clip));
    return p;
}

// Takes the widget's clips back out of the owner and deletes them, last to first.
inline void RemoveFromOwner(OEngine* owner, const std::vector<OClip*>& clips) {
    if (!owner) return;
    for (auto it = clips.rbegin(); it != clips.rend(); ++it)
        if (*it) owner->RemoveClip(*it, true);
}
