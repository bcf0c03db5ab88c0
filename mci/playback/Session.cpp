#include "mci/playback/Session.h"

#include <algorithm>

#include "mci/Error.h"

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

std::size_t RingFrames(const Format& format)
{
    return std::max(kDecodeChunkFrames, static_cast<std::size_t>(format.rate * kRingSeconds));
}

} // namespace

Session::Session(std::unique_ptr<Decoder> decoder, OutputFactory& outputs, EventSink* sink)
    : decoder_(std::move(decoder)),
      format_(decoder_->PcmFormat()),
      outputs_(outputs),
      sink_(sink),
      ring_(RingFrames(format_), format_.channels, wake_),
      length_frames_(decoder_->StreamLength().frames),
      length_exact_(decoder_->StreamLength().exact)
{
    player_ = std::thread([this] { Run(); });
    if (!length_exact_)
        scanner_ = std::jthread([this](std::stop_token stop) { Scan(stop); });
}

Session::~Session()
{
    {
        Lock lock(mutex_);
        quit_ = true;
        HaltOutput();
    }
    wake_.Notify();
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
    // A device that went away while nothing played is replaced now, not reported after starting.
    if (!output_ || output_->Failure())
        ReplaceOutput(lock);
    mode_ = Mode::Playing;
    drained_at_.reset();
    wake_.Notify();
}

void Session::Pause()
{
    Lock lock(mutex_);
    if (mode_ != Mode::Playing)
        return;
    GoBackOverUnheard(HaltOutput());
    mode_ = Mode::Paused;
}

void Session::Resume()
{
    if (CurrentMode() == Mode::Paused)
        Play();
}

void Session::Stop()
{
    Lock lock(mutex_);
    GoBackOverUnheard(HaltOutput());
    output_.reset();
    mode_ = Mode::Stopped;
}

void Session::Seek(std::int64_t asked)
{
    Lock lock(mutex_);
    HaltOutput();
    const std::int64_t frame = std::clamp<std::int64_t>(asked, 0, length_frames_);
    if (frame >= length_frames_)
        mode_ = Mode::Stopped;
    // At the end the position follows the length as a scan corrects it. The
    // start stays the start, also while a length still unknown is 0.
    at_end_ = asked >= length_frames_ && asked > 0;
    seek_target_ = frame;
    ++seeks_;
    drained_at_.reset();
    wake_.Notify();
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
    // A scan that ends while a seek waits may have shortened the length under it.
    if (seek_target_)
        return std::min(length_frames_, *seek_target_);
    return std::min(length_frames_, segment_start_ + ring_.TakenFrames());
}

std::int64_t Session::LengthFrames() const
{
    Lock lock(mutex_);
    return length_frames_;
}

void Session::ReplaceOutput(Lock& lock)
{
    auto lost = std::move(output_);
    output_running_ = false;
    lock.unlock();
    lost.reset();
    auto fresh = outputs_.Open(format_, ring_);
    lock.lock();
    output_ = std::move(fresh);
}

std::int64_t Session::HaltOutput()
{
    if (!output_running_)
        return 0;
    output_running_ = false;
    return output_->Halt();
}

void Session::GoBackOverUnheard(std::int64_t unheard)
{
    if (unheard <= 0 || seek_target_ || at_end_)
        return;
    const std::int64_t heard = segment_start_ + ring_.TakenFrames() - unheard;
    seek_target_ = std::max(segment_start_, heard);
    ++seeks_;
    wake_.Notify();
}

// ---- The playback thread ----

void Session::Run()
{
    Lock lock(mutex_);
    while (!quit_) {
        if (!Step(lock))
            WaitForWork(lock);
    }
}

// Does the next thing there is to do; false when there is nothing.
bool Session::Step(Lock& lock)
{
    if (seek_target_ && seeks_applied_ != seeks_) {
        ApplySeek(lock);
        return true;
    }
    if (StartOutputWhenReady())
        return true;
    if (output_running_) {
        if (const auto failure = output_->Failure()) {
            Finish(lock, Event::OutputLost, *failure);
            return true;
        }
        if (FinishWhenDrained(lock))
            return true;
    }
    if (!decoded_to_end_ && !ring_.Full()) {
        Decode(lock);
        return true;
    }
    return false;
}

void Session::ApplySeek(Lock& lock)
{
    // The command halted the output, so the ring has no consumer now.
    const std::int64_t target = *seek_target_;
    const std::uint64_t serial = seeks_;
    seeks_applied_ = serial;
    ring_.Reset();
    decoded_to_end_ = false;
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
    segment_start_ = target;
    if (failure) {
        decoded_to_end_ = true;
        decode_failure_ = failure;
    }
    if (seeks_ == serial)
        seek_target_.reset();
}

bool Session::StartOutputWhenReady()
{
    if (mode_ != Mode::Playing || output_running_ || !output_ || seek_target_)
        return false;
    // Started with the ring mostly full, so the device does not begin with an underrun.
    if (!decoded_to_end_ && ring_.FreeSamples() > ring_.Capacity() / 4)
        return false;
    output_->Start();
    output_running_ = true;
    return true;
}

bool Session::FinishWhenDrained(Lock& lock)
{
    if (!decoded_to_end_ || !ring_.Empty())
        return false;
    // The device still holds what it took last; the end is when that has been heard.
    if (!drained_at_) {
        const auto buffered = std::chrono::microseconds(output_->BufferedFrames() * 1'000'000 / format_.rate);
        drained_at_ = Clock::now() + buffered;
    }
    if (Clock::now() < *drained_at_)
        return false;
    if (decode_failure_) {
        Finish(lock, Event::DecodeFailed, *decode_failure_);
    } else {
        Finish(lock, Event::EndOfMedia, "");
    }
    return true;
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
    if (frames == 0 || failure)
        decoded_to_end_ = true;
    decode_failure_ = failure;
}

void Session::Finish(Lock& lock, Event event, const std::string& message)
{
    HaltOutput();
    // Stopped holds no stream or device: the next Play opens one again.
    output_.reset();
    mode_ = Mode::Stopped;
    drained_at_.reset();
    if (event == Event::EndOfMedia) {
        // Decoding to the end counted the frames: that is the length, whatever a header or estimate said.
        length_frames_ = segment_start_ + decoded_frames_;
        length_exact_ = true;
        at_end_ = true;
    }
    if (!sink_)
        return;
    lock.unlock();
    sink_->OnMciEvent(event, message);
    lock.lock();
}

// Paused, stopped or waiting for its first start, the ring has no consumer
// and only a command wakes the thread.
void Session::WaitForWork(Lock& lock)
{
    std::optional<Clock::time_point> deadline;
    if (output_running_)
        deadline = Clock::now() + kLookAtOutput;
    if (drained_at_)
        deadline = std::min(deadline.value_or(*drained_at_), *drained_at_);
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
