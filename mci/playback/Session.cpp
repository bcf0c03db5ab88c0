#include "mci/playback/Session.h"

#include <algorithm>

#include "mci/Error.h"
#include "threadname/ThreadName.h"
#include "mci/playback/Milliseconds.h"

namespace mci {
namespace {

// As much decoded ahead as the sound server holds (so its first request, for
// all of it, is met at once), enough to ride out a busy machine, and little
// enough that a seek or a new file costs nothing to refill.
constexpr double kRingSeconds = 2.0;
// Frames decoded between looks at the commands.
constexpr std::size_t kDecodeChunkFrames = 4096;
// Outputs tell of a lost device only when asked: while one plays, it is asked this often.
constexpr auto kLookAtOutput = std::chrono::milliseconds(1000);
// While the last frames are being heard, the thread sleeps until they should
// have been (or the output says they have), but never for less than this, so
// the end is not polled for.
constexpr auto kShortestDrainWait = std::chrono::milliseconds(2);

std::size_t RingFrames(const Format& format)
{
    return std::max(kDecodeChunkFrames, static_cast<std::size_t>(format.rate * kRingSeconds));
}

// Runs call with the lock released, so that no call into the output, the
// decoder or the sink is made under it; takes the lock back however it ends.
template <class Call>
decltype(auto) Unlocked(std::unique_lock<std::mutex>& lock, Call&& call)
{
    lock.unlock();
    const struct Relock {
        std::unique_lock<std::mutex>& lock;
        ~Relock() { lock.lock(); }
    } relock{lock};
    return std::forward<Call>(call)();
}

} // namespace

Session::Session(std::unique_ptr<Decoder> decoder, std::string name, double volume, OutputFactory& outputs,
                 EventSink* sink)
    : decoder_(std::move(decoder)),
      format_(decoder_->PcmFormat()),
      name_(std::move(name)),
      outputs_(outputs),
      sink_(sink),
      ring_(RingFrames(format_), format_.channels, wake_),
      length_frames_(decoder_->StreamLength().frames),
      length_exact_(decoder_->StreamLength().exact),
      heard_(format_.rate, Clock::now()),
      volume_(volume)
{
    player_ = std::thread([this] {
        NameThisThread("mci-playback");
        outputs_.Prepare();
        Run();
    });
    if (!length_exact_) {
        scanner_ = std::jthread([this](std::stop_token stop) {
            NameThisThread("mci-scan");
            Scan(stop);
        });
    }
}

Session::~Session()
{
    {
        Lock lock(mutex_);
        quit_ = true;
    }
    wake_.Notify();
    closing_.request_stop();
    decoder_->Cancel();
    scanner_.request_stop();
    player_.join();
    if (scanner_.joinable())
        scanner_.join();
}

// ---- Commands, on the owner's thread ----

void Session::Play()
{
    Lock lock(mutex_);
    if (mode_ == Mode::Playing)
        return;
    mode_ = Mode::Playing;
    // A pause not carried out yet: the output never stopped, so the position goes on from it.
    if (OutputRunning() && !seek_.Pending() && !at_end_) {
        heard_.Unhold();
        ring_.Open();
    }
    wake_.Notify();
}

void Session::Pause()
{
    Lock lock(mutex_);
    if (mode_ != Mode::Playing)
        return;
    HoldWhatWasHeard();
    mode_ = Mode::Paused;
    wake_.Notify();
}

void Session::Resume()
{
    if (CurrentMode() == Mode::Paused)
        Play();
}

void Session::Stop()
{
    Lock lock(mutex_);
    if (mode_ != Mode::Playing && mode_ != Mode::Paused)
        return;
    HoldWhatWasHeard();
    mode_ = Mode::Stopped;
    wake_.Notify();
}

// Compared in ms, so that no request is too large to convert.
void Session::Seek(std::int64_t ms)
{
    Lock lock(mutex_);
    if (length_exact_ && ms >= FramesToMs(length_frames_, format_.rate)) {
        GoToEnd();
        return;
    }
    ring_.Shut();
    at_end_ = false;
    const std::int64_t target = MsToFrames(std::max<std::int64_t>(ms, 0), format_.rate);
    heard_.Hold(target, Clock::now());
    seek_.Ask(target);
    wake_.Notify();
}

// The decoder stays where it is: at the end nothing is played, and leaving
// the end is a seek of its own.
void Session::SeekToEnd()
{
    Lock lock(mutex_);
    GoToEnd();
}

void Session::GoToEnd()
{
    ring_.Shut();
    at_end_ = true;
    heard_.Unhold();
    seek_.target.reset();
    mode_ = Mode::Stopped;
    wake_.Notify();
}

void Session::SetVolume(double volume)
{
    Lock lock(mutex_);
    volume_ = volume;
    volume_pending_ = true;
    wake_.Notify();
}

double Session::Volume() const
{
    Lock lock(mutex_);
    return volume_;
}

Mode Session::CurrentMode() const
{
    Lock lock(mutex_);
    return mode_;
}

std::int64_t Session::PositionFrames() const
{
    Lock lock(mutex_);
    if (at_end_)
        return length_frames_;
    const auto held = heard_.Held();
    const std::int64_t frame = held ? *held : heard_.Follow(TakenLessUnheard(), Clock::now());
    // A scan that ends while a seek waits may have shortened the length under it.
    return length_exact_ ? std::min(frame, length_frames_) : frame;
}

std::int64_t Session::LengthFrames() const
{
    Lock lock(mutex_);
    return length_frames_;
}

bool Session::LengthKnown() const
{
    Lock lock(mutex_);
    return length_exact_;
}

// What has been handed to the output, less what it still holds unheard.
std::int64_t Session::TakenLessUnheard() const
{
    const std::int64_t unheard = OutputRunning() ? output_->UnheardFrames() : 0;
    return segment_start_ + ring_.TakenFrames() - unheard;
}

// The sound stops here: nothing more is handed to the output, whatever it
// does until the playback thread halts it, so what it took is known exactly.
void Session::HoldWhatWasHeard()
{
    ring_.Shut();
    // Where the sound is, not where the position had caught up to: playing goes on from here.
    if (!heard_.Held() && !at_end_)
        heard_.Hold(std::max(heard_.Floor(), TakenLessUnheard()), Clock::now());
}

// ---- The playback thread ----

void Session::Run()
{
    Lock lock(mutex_);
    while (!quit_) {
        if (!Step(lock))
            WaitForWork(lock);
    }
    if (OutputRunning())
        HaltOutput(lock);
    ReleaseOutput(lock);
}

// Does the next thing there is to do; false when there is nothing.
bool Session::Step(Lock& lock)
{
    if (CarryOutCommands(lock))
        return true;
    if (mode_ == Mode::Playing && KeepPlaying(lock))
        return true;
    if (!decoded_.to_end && !at_end_ && !ring_.Full()) {
        Decode(lock);
        return true;
    }
    return false;
}

// Brings the output and the decoder where the commands have put the session.
bool Session::CarryOutCommands(Lock& lock)
{
    if (CarryOutVolume(lock))
        return true;
    if (OutputRunning() && (mode_ != Mode::Playing || seek_.Pending() || at_end_)) {
        HaltOutput(lock);
        return true;
    }
    // Stopped holds no stream or device: the next Play opens one again.
    if (stage_ != OutputStage::None && mode_ == Mode::Stopped) {
        ReleaseOutput(lock);
        return true;
    }
    if (seek_.Pending()) {
        ApplySeek(lock);
        return true;
    }
    return false;
}

// A change in the server's mixer is the volume from now on, and is told;
// one set here goes to the output, which never waits to pass it on.
bool Session::CarryOutVolume(Lock& lock)
{
    if (const auto changed = ring_.TakeVolumeChange()) {
        volume_ = *changed;
        volume_pending_ = false;
        if (sink_)
            Unlocked(lock, [&] { sink_->OnMciEvent(Event::VolumeChanged, ""); });
        return true;
    }
    if (!volume_pending_ || stage_ == OutputStage::None)
        return false;
    volume_pending_ = false;
    const double volume = volume_;
    Output& output = *output_;
    Unlocked(lock, [&] { output.SetVolume(volume); });
    return true;
}

bool Session::KeepPlaying(Lock& lock)
{
    // Play at the end ends again at once, rather than hang or restart on its own.
    if (at_end_) {
        Finish(lock, Event::EndOfMedia, "");
        return true;
    }
    // A device that went away while nothing played is replaced, not reported.
    if (stage_ == OutputStage::Opened && output_->Failure()) {
        ReleaseOutput(lock);
        return true;
    }
    if (stage_ == OutputStage::None) {
        OpenOutput(lock);
        return true;
    }
    if (stage_ == OutputStage::Opened) {
        if (!ReadyToStart())
            return false;
        StartOutput(lock);
        return true;
    }
    if (const auto failure = output_->Failure()) {
        // What the device did not confirm as played was not heard, however far
        // the position had run on: Play goes on from there.
        ring_.Shut();
        heard_.Hold(TakenLessUnheard(), Clock::now());
        Finish(lock, Event::OutputLost, *failure);
        return true;
    }
    return FinishWhenHeard(lock);
}

void Session::HaltOutput(Lock& lock)
{
    HoldWhatWasHeard();
    stage_ = OutputStage::Opened;
    Output& output = *output_;
    std::optional<std::int64_t> played;
    Unlocked(lock, [&] {
        output.Halt();
        played = output.PlayedBeforeHalt();
    });
    // Where the output says its sound stopped is what was heard, however far
    // the estimate at the command was off: the position holds there.
    if (played && heard_.Held() && !seek_.Pending() && !at_end_)
        heard_.Hold(started_at_ + *played, Clock::now());
    // What the output took beyond what was heard is played again from there.
    const auto held = heard_.Held();
    if (!seek_.Pending() && !at_end_ && held && *held != segment_start_ + ring_.TakenFrames())
        seek_.Ask(*held);
}

void Session::ReleaseOutput(Lock& lock)
{
    stage_ = OutputStage::None;
    auto released = std::move(output_);
    Unlocked(lock, [&] { released.reset(); });
}

void Session::OpenOutput(Lock& lock)
{
    const double volume = volume_;
    volume_pending_ = false;
    std::unique_ptr<Output> opened;
    std::optional<std::string> failure;
    Unlocked(lock, [&] {
        try {
            opened = outputs_.Open(format_, name_, ring_, closing_.get_token());
            opened->SetVolume(volume);
        } catch (const std::exception& e) {
            failure = e.what();
        }
    });
    const bool wanted = mode_ == Mode::Playing && !quit_;
    if (failure) {
        if (wanted)
            Finish(lock, Event::NoOutput, *failure);
        return;
    }
    if (wanted) {
        output_ = std::move(opened);
        stage_ = OutputStage::Opened;
        return;
    }
    Unlocked(lock, [&] { opened.reset(); });
}

// Started with the ring mostly full, so the device does not begin with an underrun.
bool Session::ReadyToStart() const
{
    return !seek_.Pending() && (decoded_.to_end || ring_.FreeSamples() <= ring_.Capacity() / 4);
}

void Session::StartOutput(Lock& lock)
{
    Output& output = *output_;
    ring_.Open();
    started_at_ = segment_start_ + ring_.TakenFrames();
    Unlocked(lock, [&] { output.Start(); });
    stage_ = OutputStage::Running;
    heard_.Restart(Clock::now());
    // A command that came meanwhile keeps the position where it put it.
    if (mode_ == Mode::Playing && !seek_.Pending() && !at_end_)
        heard_.Unhold();
}

// The end is when the last frame has been heard, not when it was handed over.
bool Session::FinishWhenHeard(Lock& lock)
{
    if (!decoded_.to_end || !ring_.Empty())
        return false;
    if (stage_ == OutputStage::Running) {
        stage_ = OutputStage::Draining;
        Output& output = *output_;
        Unlocked(lock, [&] { output.Drain(); });
        return true;
    }
    if (!output_->Drained())
        return false;
    if (decoded_.failure) {
        Finish(lock, Event::DecodeFailed, *decoded_.failure);
    } else {
        Finish(lock, Event::EndOfMedia, "");
    }
    return true;
}

void Session::ApplySeek(Lock& lock)
{
    // The output is halted, so the ring has no consumer now.
    const std::int64_t target = *seek_.target;
    const std::uint64_t serial = seek_.requested;
    seek_.applied = serial;
    ring_.Reset();
    segment_start_ = target;
    decoded_ = {};
    std::optional<std::string> failure;
    Unlocked(lock, [&] {
        try {
            decoder_->Seek(target);
        } catch (const std::exception& e) {
            failure = e.what();
        }
    });
    if (failure) {
        decoded_.to_end = true;
        decoded_.failure = failure;
    }
    if (seek_.requested == serial)
        seek_.target.reset();
}

void Session::Decode(Lock& lock)
{
    const std::span<std::int16_t> space = ring_.WritableSpan();
    const auto channels = static_cast<std::size_t>(format_.channels);
    const auto target = space.first(std::min(space.size(), kDecodeChunkFrames * channels));
    std::size_t frames = 0;
    std::optional<std::string> failure;
    Unlocked(lock, [&] {
        try {
            frames = decoder_->Read(target);
        } catch (const std::exception& e) {
            failure = e.what();
        }
        ring_.Commit(frames * channels);
    });
    decoded_.frames += static_cast<std::int64_t>(frames);
    if (frames == 0 || failure) {
        decoded_.to_end = true;
        decoded_.read_to_end = true;
    }
    decoded_.failure = failure;
}

void Session::Finish(Lock& lock, Event event, const std::string& message)
{
    // Decoding to the end counted the frames: that is the length, whatever a
    // header or estimate said, and also where the end was damaged or cut short.
    if (decoded_.read_to_end && !at_end_) {
        length_frames_ = segment_start_ + decoded_.frames;
        length_exact_ = true;
    }
    if (event == Event::EndOfMedia && !at_end_) {
        at_end_ = true;
        heard_.Unhold();
    }
    mode_ = Mode::Stopped;
    if (OutputRunning())
        HaltOutput(lock);
    ReleaseOutput(lock);
    if (sink_)
        Unlocked(lock, [&] { sink_->OnMciEvent(event, message); });
}

// Paused, stopped or waiting for its first start, the ring has no consumer
// and only a command wakes the thread. Playing, it also looks at the output
// now and then, and wakes when the last frames should have been heard.
void Session::WaitForWork(Lock& lock)
{
    std::optional<Clock::time_point> deadline;
    if (OutputRunning()) {
        Clock::duration wait = kLookAtOutput;
        // An output that cannot tell when it has played out is looked at when it should have.
        const std::int64_t unheard = stage_ == OutputStage::Draining ? output_->UnheardFrames() : 0;
        if (unheard > 0) {
            const std::chrono::microseconds left(unheard * 1'000'000 / format_.rate);
            wait = std::clamp<Clock::duration>(left, kShortestDrainWait, kLookAtOutput);
        }
        deadline = Clock::now() + wait;
    }
    Unlocked(lock, [&] { wake_.Wait(deadline); });
}

void Session::Scan(std::stop_token stop)
{
    std::optional<std::int64_t> frames;
    try {
        frames = decoder_->ScanLength(stop);
    } catch (const std::exception&) {
        // The estimate stays; playing to the end still counts the frames.
    }
    if (!frames)
        return;
    Lock lock(mutex_);
    if (length_exact_)
        return;
    length_frames_ = *frames;
    length_exact_ = true;
}

} // namespace mci
