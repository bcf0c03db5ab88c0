#include "mci/playback/Session.h"

#include <algorithm>

#include "mci/Error.h"
#include "mci/ThreadName.h"

namespace mci {
namespace {

// A second decoded ahead: more than the sound server holds (so its large
// requests are met at once), enough to ride out a busy machine, and little
// enough that a seek or a new file costs nothing to refill.
constexpr double kRingSeconds = 1.0;
// Frames decoded between looks at the commands.
constexpr std::size_t kDecodeChunkFrames = 4096;
// Outputs tell of a lost device only when asked: while one plays, it is asked this often.
constexpr auto kLookAtOutput = std::chrono::milliseconds(250);
// While the last frames are being heard, the thread sleeps until they should
// have been (or the output says they have), but never for less than this, so
// the end is not polled for.
constexpr auto kShortestDrainWait = std::chrono::milliseconds(2);
// How much faster than the clock the position may rise to catch up with the output's timing.
constexpr std::int64_t kMostCatchUp = 2;

std::size_t RingFrames(const Format& format)
{
    return std::max(kDecodeChunkFrames, static_cast<std::size_t>(format.rate * kRingSeconds));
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
    if (output_running_ && !SeekPending() && !at_end_) {
        held_.reset();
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

void Session::Seek(std::int64_t frame)
{
    Lock lock(mutex_);
    if (length_exact_ && frame >= length_frames_) {
        GoToEnd();
        return;
    }
    ring_.Shut();
    at_end_ = false;
    Hold(std::max<std::int64_t>(frame, 0));
    seek_target_ = held_;
    ++seeks_;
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
    held_.reset();
    seek_target_.reset();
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
    const std::int64_t frame = held_ ? *held_ : HeardFrames();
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

// What has been handed to the output, less what it still holds unheard. It
// never goes back, and never rises faster than twice the clock between two
// looks, so a correction of the server's timing is spread, not a jump.
std::int64_t Session::HeardFrames() const
{
    const Clock::time_point now = Clock::now();
    const auto since = std::chrono::duration_cast<std::chrono::microseconds>(now - floor_at_).count();
    const std::int64_t most = heard_floor_ + kMostCatchUp * since * format_.rate / 1'000'000;
    heard_floor_ = std::clamp(TakenLessUnheard(), heard_floor_, std::max(heard_floor_, most));
    floor_at_ = now;
    return heard_floor_;
}

std::int64_t Session::TakenLessUnheard() const
{
    const std::int64_t unheard = output_running_ ? output_->UnheardFrames() : 0;
    return segment_start_ + ring_.TakenFrames() - unheard;
}

// The sound stops here: nothing more is handed to the output, whatever it
// does until the playback thread halts it, so what it took is known exactly.
void Session::HoldWhatWasHeard()
{
    ring_.Shut();
    // Where the sound is, not where the position had caught up to: playing goes on from here.
    if (!held_ && !at_end_)
        Hold(std::max(heard_floor_, TakenLessUnheard()));
}

void Session::Hold(std::int64_t frame)
{
    held_ = frame;
    heard_floor_ = frame;
    floor_at_ = Clock::now();
}

// ---- The playback thread ----

void Session::Run()
{
    Lock lock(mutex_);
    while (!quit_) {
        if (!Step(lock))
            WaitForWork(lock);
    }
    if (output_running_)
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
    if (!decoded_to_end_ && !at_end_ && !ring_.Full()) {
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
    if (output_running_ && (mode_ != Mode::Playing || SeekPending() || at_end_)) {
        HaltOutput(lock);
        return true;
    }
    // Stopped holds no stream or device: the next Play opens one again.
    if (output_ && mode_ == Mode::Stopped) {
        ReleaseOutput(lock);
        return true;
    }
    if (SeekPending()) {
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
        if (sink_) {
            lock.unlock();
            sink_->OnMciEvent(Event::VolumeChanged, "");
            lock.lock();
        }
        return true;
    }
    if (!volume_pending_ || !output_)
        return false;
    volume_pending_ = false;
    const double volume = volume_;
    Output& output = *output_;
    lock.unlock();
    output.SetVolume(volume);
    lock.lock();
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
    if (output_ && !output_running_ && output_->Failure()) {
        ReleaseOutput(lock);
        return true;
    }
    if (!output_) {
        OpenOutput(lock);
        return true;
    }
    if (!output_running_) {
        if (!ReadyToStart())
            return false;
        StartOutput(lock);
        return true;
    }
    if (const auto failure = output_->Failure()) {
        // What the device did not confirm as played was not heard, however far
        // the position had run on: Play goes on from there.
        ring_.Shut();
        Hold(TakenLessUnheard());
        Finish(lock, Event::OutputLost, *failure);
        return true;
    }
    return FinishWhenHeard(lock);
}

void Session::HaltOutput(Lock& lock)
{
    HoldWhatWasHeard();
    output_running_ = false;
    Output& output = *output_;
    lock.unlock();
    output.Halt();
    lock.lock();
    // What the output took beyond what was heard is played again from there.
    if (!SeekPending() && !at_end_ && held_ && *held_ != segment_start_ + ring_.TakenFrames()) {
        seek_target_ = held_;
        ++seeks_;
    }
}

void Session::ReleaseOutput(Lock& lock)
{
    output_running_ = false;
    auto released = std::move(output_);
    lock.unlock();
    released.reset();
    lock.lock();
}

void Session::OpenOutput(Lock& lock)
{
    const double volume = volume_;
    volume_pending_ = false;
    lock.unlock();
    std::unique_ptr<Output> opened;
    std::optional<std::string> failure;
    try {
        opened = outputs_.Open(format_, name_, ring_, closing_.get_token());
        opened->SetVolume(volume);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    lock.lock();
    const bool wanted = mode_ == Mode::Playing && !quit_;
    if (failure) {
        if (wanted)
            Finish(lock, Event::NoOutput, *failure);
        return;
    }
    if (wanted) {
        output_ = std::move(opened);
        return;
    }
    lock.unlock();
    opened.reset();
    lock.lock();
}

// Started with the ring mostly full, so the device does not begin with an underrun.
bool Session::ReadyToStart() const
{
    return !SeekPending() && (decoded_to_end_ || ring_.FreeSamples() <= ring_.Capacity() / 4);
}

void Session::StartOutput(Lock& lock)
{
    Output& output = *output_;
    ring_.Open();
    lock.unlock();
    output.Start();
    lock.lock();
    output_running_ = true;
    draining_ = false;
    floor_at_ = Clock::now();
    // A command that came meanwhile keeps the position where it put it.
    if (mode_ == Mode::Playing && !SeekPending() && !at_end_)
        held_.reset();
}

// The end is when the last frame has been heard, not when it was handed over.
bool Session::FinishWhenHeard(Lock& lock)
{
    if (!decoded_to_end_ || !ring_.Empty())
        return false;
    if (!draining_) {
        draining_ = true;
        Output& output = *output_;
        lock.unlock();
        output.Drain();
        lock.lock();
        return true;
    }
    if (!output_->Drained())
        return false;
    if (decode_failure_) {
        Finish(lock, Event::DecodeFailed, *decode_failure_);
    } else {
        Finish(lock, Event::EndOfMedia, "");
    }
    return true;
}

void Session::ApplySeek(Lock& lock)
{
    // The output is halted, so the ring has no consumer now.
    const std::int64_t target = *seek_target_;
    const std::uint64_t serial = seeks_;
    seeks_applied_ = serial;
    ring_.Reset();
    segment_start_ = target;
    decoded_to_end_ = false;
    read_to_end_ = false;
    decode_failure_.reset();
    decoded_frames_ = 0;
    lock.unlock();
    std::optional<std::string> failure;
    try {
        decoder_->Seek(target);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    lock.lock();
    if (failure) {
        decoded_to_end_ = true;
        decode_failure_ = failure;
    }
    if (seeks_ == serial)
        seek_target_.reset();
}

void Session::Decode(Lock& lock)
{
    const std::span<std::int16_t> space = ring_.WritableSpan();
    const auto channels = static_cast<std::size_t>(format_.channels);
    const auto target = space.first(std::min(space.size(), kDecodeChunkFrames * channels));
    lock.unlock();
    std::size_t frames = 0;
    std::optional<std::string> failure;
    try {
        frames = decoder_->Read(target);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    ring_.Commit(frames * channels);
    lock.lock();
    decoded_frames_ += static_cast<std::int64_t>(frames);
    if (frames == 0 || failure) {
        decoded_to_end_ = true;
        read_to_end_ = true;
    }
    decode_failure_ = failure;
}

void Session::Finish(Lock& lock, Event event, const std::string& message)
{
    // Decoding to the end counted the frames: that is the length, whatever a
    // header or estimate said, and also where the end was damaged or cut short.
    if (read_to_end_ && !at_end_) {
        length_frames_ = segment_start_ + decoded_frames_;
        length_exact_ = true;
    }
    if (event == Event::EndOfMedia && !at_end_) {
        at_end_ = true;
        held_.reset();
    }
    mode_ = Mode::Stopped;
    if (output_running_)
        HaltOutput(lock);
    ReleaseOutput(lock);
    if (!sink_)
        return;
    lock.unlock();
    sink_->OnMciEvent(event, message);
    lock.lock();
}

// Paused, stopped or waiting for its first start, the ring has no consumer
// and only a command wakes the thread. Playing, it also looks at the output
// now and then, and wakes when the last frames should have been heard.
void Session::WaitForWork(Lock& lock)
{
    std::optional<Clock::time_point> deadline;
    if (output_running_) {
        Clock::duration wait = kLookAtOutput;
        // An output that cannot tell when it has played out is looked at when it should have.
        const std::int64_t unheard = draining_ ? output_->UnheardFrames() : 0;
        if (unheard > 0) {
            const std::chrono::microseconds left(unheard * 1'000'000 / format_.rate);
            wait = std::clamp<Clock::duration>(left, kShortestDrainWait, kLookAtOutput);
        }
        deadline = Clock::now() + wait;
    }
    lock.unlock();
    wake_.Wait(deadline);
    lock.lock();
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
