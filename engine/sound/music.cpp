/*
 * Plays background music through a MusicWorker on a sequencer, either on a thread of its own or
 * one turn at a time through RunTurn. Start puts the sequencer, mailbox and worker in one shared
 * block, and the thread keeps its own reference to it, so the block outlives a detached thread.
 * Commands reach the worker through the mailbox. The worker's end sets done, which IsRunning,
 * Shutdown and AddTrack read under the mailbox lock. Shutdown puts back the synthesizer channel
 * volumes that Start recorded.
 */
#include "engine/sound/music.h"

#include "platform/file_read.h"

OMusic gMusic;

OMusic::~OMusic() {
    Shutdown();
}

bool OMusic::Start(uint32_t seed) {
    Options options;
    options.seed = seed;
    return Start(platform::MakeSequencer(), options);
}

bool OMusic::Start(std::unique_ptr<platform::Sequencer> sequencer, const Options& options) {
    // A second Start while running changes nothing and keeps the first options.
    if (shared_) return true;
    options_ = options;
    // The line is opened and its volumes recorded before the sequencer check, so Shutdown restores
    // them even when Start returns false.
    synth_ = std::make_unique<OVolumeOut>(OVolumeOut::kSynthesizer);
    startVolume = synth_->GetVolume();
    startChannels_ = synth_->GetChannelVolumes();
    playRequested = 0;
    if (!sequencer) return false;
    auto shared = std::make_shared<Shared>();
    shared->idlePoll = options.idlePoll;
    shared->sequencer = std::move(sequencer);
    shared->worker = std::make_unique<MusicWorker>(*shared->sequencer, options.seed);
    if (options.ownThread) {
        try {
            thread_ = std::thread(&OMusic::ThreadMain, shared);
        } catch (const std::system_error&) {
            return false;
        }
    }
    // Set only once the thread has started, so a failed thread creation leaves the music not
    // running.
    shared_ = std::move(shared);
    return true;
}

void OMusic::ThreadMain(std::shared_ptr<Shared> s) {
    while (s->worker->Turn(s->box, s->idlePoll)) {
    }
    std::lock_guard lock(s->box.mu);
    // done is set under the lock that Shutdown's wait reads, so the notification cannot slip in
    // before the wait.
    s->box.done = true;
    s->box.reply.notify_all();
}

bool OMusic::RunTurn() {
    if (!shared_ || options_.ownThread || !IsRunning()) return false;
    // A zero poll time: with no command waiting, the idle poll runs at once instead of waiting.
    if (shared_->worker->Turn(shared_->box, std::chrono::milliseconds(0))) return true;
    std::lock_guard lock(shared_->box.mu);
    shared_->box.done = true;
    return false;
}

void OMusic::Shutdown() {
    if (shared_) {
        MusicMailbox& box = shared_->box;
        {
            std::lock_guard lock(box.mu);
            box.quit = true;
            box.wake.notify_all();
        }
        if (options_.ownThread) {
            bool ended;
            {
                std::unique_lock lock(box.mu);
                ended = box.reply.wait_for(lock, options_.stopTimeout, [&] { return box.done; });
            }
            // A thread stuck inside the sequencer keeps its own reference to what it uses and ends by itself.
            if (ended)
                thread_.join();
            else
                thread_.detach();
        } else {
            // Without a thread, this one turn lets the worker take the quit command.
            RunTurn();
        }
        shared_.reset();
    }
    if (synth_) {
        synth_->SetChannelVolumes(startChannels_);
        synth_.reset();
    }
}

bool OMusic::IsRunning() const {
    if (!shared_) return false;
    std::lock_guard lock(shared_->box.mu);
    return !shared_->box.done;
}

size_t OMusic::PendingCommands() const {
    return shared_ ? shared_->box.Pending() : 0;
}

void OMusic::Send(MusicCommand command) {
    if (shared_) shared_->box.Send(std::move(command));
}

void OMusic::Play(int index) {
    Send({MusicCommandKind::Play, index, {}, 0});
    playRequested = 1;
}

void OMusic::Stop() {
    playRequested = 0;
    Send({MusicCommandKind::Stop, 0, {}, 0});
}

void OMusic::RemoveTrack(int index) {
    Send({MusicCommandKind::Remove, index, {}, 0});
}

bool OMusic::AddTrack(int index, const std::string& path) {
    if (!platform::IsReadableRegularFile(path)) return false;
    if (!IsRunning()) return false;
    // Each add gets a new ticket. The wait ends when the worker acknowledges this ticket or a
    // later one, when the worker ends, or after ackTimeout, and true is returned in every case.
    const uint64_t ticket = ++nextTicket_;
    Send({MusicCommandKind::Add, index, path, ticket});
    MusicMailbox& box = shared_->box;
    if (!options_.ownThread) {
        // The turns run here: the add is stored once the commands before it are done.
        while (box.Pending() > 0 && RunTurn()) {
        }
        return true;
    }
    std::unique_lock lock(box.mu);
    box.reply.wait_for(lock, options_.ackTimeout, [&] { return box.acked >= ticket || box.done; });
    return true;
}

void OMusic::SetVolume(uint32_t volume) {
    if (synth_) synth_->SetVolume(volume);
}

int OMusic::Volume() {
    return synth_ ? synth_->GetVolume() : -1;
}
