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
    if (shared_) return true;
    options_ = options;
    synth_ = std::make_unique<OVolumeOut>(OVolumeOut::kSynthesizer);
    startVolume = synth_->GetVolume();
    startChannels_ = synth_->GetChannelVolumes();
    playRequested = 0;
    if (!sequencer) return false;
    auto shared = std::make_shared<Shared>();
    shared->idlePoll = options.idlePoll;
    shared->sequencer = std::move(sequencer);
    shared->worker = std::make_unique<MusicWorker>(*shared->sequencer, options.seed);
    try {
        thread_ = std::thread(&OMusic::ThreadMain, shared);
    } catch (const std::system_error&) {
        return false;
    }
    shared_ = std::move(shared);
    return true;
}

void OMusic::ThreadMain(std::shared_ptr<Shared> s) {
    for (;;) {
        MusicCommand command;
        bool poll = false;
        {
            std::unique_lock lock(s->mu);
            const bool woken =
                s->wake.wait_for(lock, s->idlePoll, [&] { return s->quit || !s->queue.empty(); });
            if (s->quit) {
                command.kind = MusicCommandKind::Quit;
            } else if (woken) {
                command = std::move(s->queue.front());
                s->queue.pop_front();
            } else {
                poll = true;
            }
        }
        if (poll) {
            s->worker->Poll();
            continue;
        }
        if (!s->worker->Handle(command)) break;
        if (command.kind == MusicCommandKind::Add) {
            std::lock_guard lock(s->mu);
            s->acked = std::max(s->acked, command.ticket);
            s->reply.notify_all();
        }
    }
    std::lock_guard lock(s->mu);
    s->done = true;
    s->reply.notify_all();
}

void OMusic::Shutdown() {
    if (shared_) {
        {
            std::lock_guard lock(shared_->mu);
            shared_->quit = true;
            shared_->wake.notify_all();
        }
        bool ended;
        {
            std::unique_lock lock(shared_->mu);
            ended = shared_->reply.wait_for(lock, options_.stopTimeout, [&] { return shared_->done; });
        }
        // A thread stuck inside the sequencer keeps its own reference to what it uses and ends by itself.
        if (ended)
            thread_.join();
        else
            thread_.detach();
        shared_.reset();
    }
    if (synth_) {
        synth_->SetChannelVolumes(startChannels_);
        synth_.reset();
    }
}

bool OMusic::IsRunning() const {
    if (!shared_) return false;
    std::lock_guard lock(shared_->mu);
    return !shared_->done;
}

size_t OMusic::PendingCommands() const {
    if (!shared_) return 0;
    std::lock_guard lock(shared_->mu);
    return shared_->queue.size();
}

void OMusic::Send(MusicCommand command) {
    if (!shared_) return;
    std::lock_guard lock(shared_->mu);
    auto& q = shared_->queue;
    // The focus rule sends a stop on every tick while the window is in the background. A stop after a stop
    // finds the song closed already and would only wake the thread: it is not sent.
    const bool stop = command.kind == MusicCommandKind::Stop;
    if (stop && shared_->stopSent) return;
    shared_->stopSent = stop;
    // Plays in a row collapse into the last one, and so do stops (a stalled thread must not let them pile
    // up).
    const bool collapses = command.kind == MusicCommandKind::Play || command.kind == MusicCommandKind::Stop;
    if (collapses && !q.empty() && q.back().kind == command.kind)
        q.back() = std::move(command);
    else
        q.push_back(std::move(command));
    shared_->wake.notify_all();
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
    const uint64_t ticket = ++nextTicket_;
    Send({MusicCommandKind::Add, index, path, ticket});
    std::unique_lock lock(shared_->mu);
    shared_->reply.wait_for(lock, options_.ackTimeout,
                            [&] { return shared_->acked >= ticket || shared_->done; });
    return true;
}

void OMusic::SetVolume(uint32_t volume) {
    if (synth_) synth_->SetVolume(volume);
}

int OMusic::Volume() {
    return synth_ ? synth_->GetVolume() : -1;
}
