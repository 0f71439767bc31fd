#include "engine/sound/music_worker.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace {

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

void MusicMailbox::Send(MusicCommand command) {
    std::lock_guard lock(mu);
    // The focus rule sends a stop on every tick while the window is in the background. A stop after a stop
    // finds the song closed already and would only wake the thread: it is not sent.
    const bool stop = command.kind == MusicCommandKind::Stop;
    if (stop && stopSent) return;
    stopSent = stop;
    // Plays in a row collapse into the last one, and so do stops (a stalled thread must not let them pile
    // up).
    const bool collapses = command.kind == MusicCommandKind::Play || command.kind == MusicCommandKind::Stop;
    if (collapses && !queue.empty() && queue.back().kind == command.kind)
        queue.back() = std::move(command);
    else
        queue.push_back(std::move(command));
    wake.notify_all();
}

size_t MusicMailbox::Pending() {
    std::lock_guard lock(mu);
    return queue.size();
}

bool MusicWorker::Turn(MusicMailbox& box, std::chrono::milliseconds idle) {
    MusicCommand command;
    {
        std::unique_lock lock(box.mu);
        const bool woken = box.wake.wait_for(lock, idle, [&] { return box.quit || !box.queue.empty(); });
        if (box.quit) {
            command.kind = MusicCommandKind::Quit;
        } else if (woken) {
            command = std::move(box.queue.front());
            box.queue.pop_front();
        } else {
            lock.unlock();
            Poll();
            return true;
        }
    }
    if (!Handle(command)) return false;
    if (command.kind == MusicCommandKind::Add) {
        std::lock_guard lock(box.mu);
        box.acked = std::max(box.acked, command.ticket);
        box.reply.notify_all();
    }
    return true;
}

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
