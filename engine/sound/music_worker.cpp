#include "engine/sound/music_worker.h"

#include <cctype>
#include <iterator>

namespace {

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool MusicWorker::Handle(const MusicCommand& c) {
    switch (c.kind) {
        case MusicCommandKind::Quit:
            seq_.Close(false);
            return false;
        case MusicCommandKind::Play:
            PlaySteps(c.arg);
            break;
        case MusicCommandKind::Stop:
            openFailed_ = false;
            seq_.Close(true);
            break;
        case MusicCommandKind::Resume:
            seq_.Resume();
            break;
        case MusicCommandKind::Pause:
            seq_.Pause();
            break;
        case MusicCommandKind::Remove:
            if (c.arg == kAllTracks)
                playlist_.clear();
            else
                playlist_.erase(c.arg);
            break;
        case MusicCommandKind::Add:
            playlist_[c.arg] = c.path;
            break;
    }
    return true;
}

void MusicWorker::PlaySteps(int index) {
    openFailed_ = false;
    seq_.Close(true);
    if (index == kRandomTrack) index = PickRandomTrack();
    const auto it = playlist_.find(index);
    if (it == playlist_.end()) return;
    seq_.Close(false);
    if (!seq_.Open(it->second)) {
        // One bad file would otherwise silence the music until the next play command.
        openFailed_ = true;
        return;
    }
    seq_.Play();
}

void MusicWorker::Poll() {
    const auto mode = seq_.Mode();
    if (!mode) {
        if (openFailed_ && autoAdvance) PlaySteps(PickRandomTrack());
        return;
    }
    if (StartsWithNoCase(*mode, "play") || StartsWithNoCase(*mode, "pause")) return;
    if (autoAdvance) PlaySteps(PickRandomTrack());
}

int MusicWorker::PickRandomTrack() {
    const int n = static_cast<int>(playlist_.size());
    const int k = rng_.Draw(n);
    if (k >= n) return 0;
    return std::next(playlist_.begin(), k)->first;
}
