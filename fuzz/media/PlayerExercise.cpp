#include "PlayerExercise.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "Contract.h"
#include "mci/EventSink.h"
#include "mci/Player.h"
#include "mci/testing/MemoryOutput.h"

namespace fuzz {
namespace {

using Clock = std::chrono::steady_clock;

// Far longer than playing any input of a fuzz run as fast as it decodes, far
// shorter than libFuzzer's timeout, so a wait that never ends says what it waited for.
constexpr auto kDeadline = std::chrono::seconds(5);
constexpr auto kLookAgain = std::chrono::microseconds(100);

class EventLog final : public mci::EventSink {
public:
    void OnMciEvent(mci::Event event, const std::string&) noexcept override
    {
        std::lock_guard lock(mutex_);
        last_ = event;
        ++count_;
        arrived_.notify_all();
    }

    int count() const
    {
        std::lock_guard lock(mutex_);
        return count_;
    }

    // The last event, once more than seen have arrived.
    mci::Event WaitForMoreThan(int seen, const char* what) const
    {
        std::unique_lock lock(mutex_);
        if (!arrived_.wait_for(lock, kDeadline, [&] { return count_ > seen; }))
            Fault(std::string("no end event within the deadline: ") + what);
        if (last_ == mci::Event::OutputLost)
            Fault("the memory device, never unplugged, was reported lost");
        return last_;
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    mci::Event last_ = mci::Event::EndOfMedia;
    int count_ = 0;
};

void Expect(bool holds, const char* what)
{
    if (!holds)
        Fault(what);
}

template <typename Done>
void WaitUntil(Done done, const char* what)
{
    const auto deadline = Clock::now() + kDeadline;
    while (!done()) {
        if (Clock::now() > deadline)
            Fault(std::string("still waiting after the deadline: ") + what);
        std::this_thread::sleep_for(kLookAgain);
    }
}

// The length scan may end at any moment and change the length once: a
// position is compared with the length read before it and the one after.
struct Reading {
    std::int64_t length_before;
    std::int64_t position;
    std::int64_t length_after;
};

Reading Read(const mci::Player& player)
{
    const std::int64_t before = player.LengthMs();
    const std::int64_t position = player.PositionMs();
    return {before, position, player.LengthMs()};
}

bool AtTheEnd(const mci::Player& player)
{
    const Reading r = Read(player);
    return player.CurrentMode() == mci::Mode::Stopped &&
           (r.position == r.length_before || r.position == r.length_after);
}

// A length still being counted (or one no scan could count) bounds nothing.
bool WithinTheLength(const mci::Player& player)
{
    if (!player.LengthKnown())
        return true;
    const Reading r = Read(player);
    return r.position <= std::max(r.length_before, r.length_after);
}

// Plays until the device has taken some sound, then pauses. A file that ends
// first has its end event waited for, so no event of this play arrives later.
void PlayALittle(mci::Player& player, const mci::MemoryDevice& device, const EventLog& events)
{
    const int seen = events.count();
    player.Play();
    WaitUntil([&] { return device.TakenSamples() > 0 || player.CurrentMode() != mci::Mode::Playing; },
              "the first sound of Play");
    player.Pause();
    if (player.CurrentMode() != mci::Mode::Paused)
        events.WaitForMoreThan(seen, "a short file played to its end");
}

void PlayToTheEnd(mci::Player& player, const EventLog& events)
{
    const int seen = events.count();
    player.Play();
    const mci::Event end = events.WaitForMoreThan(seen, "playing to the end");
    Expect(player.CurrentMode() == mci::Mode::Stopped, "playback ended but the mode is not Stopped");
    Expect(end != mci::Event::EndOfMedia || AtTheEnd(player), "played to the end, the position is not the length");
    Expect(WithinTheLength(player), "the position is past the length");
}

} // namespace

void ExercisePlayer(const std::string& path, std::uint8_t point)
{
    EventLog events;
    const auto device = std::make_shared<mci::MemoryDevice>(mci::MemoryDevice::Options{0.0, false, 1024});
    mci::Player player(&events, std::make_unique<mci::MemoryOutputFactory>(device));
    try {
        player.Open(path);
    } catch (const mci::Error&) {
        return;
    }
    Expect(player.CurrentMode() == mci::Mode::Stopped && player.PositionMs() == 0,
           "Open left the file not at its start");

    PlayALittle(player, *device, events);
    player.SeekToEnd();
    Expect(AtTheEnd(player), "Next did not stop at the end");
    player.SeekToStart();
    Expect(player.PositionMs() == 0, "Prev did not go to the start");

    // A scan that ends now may shorten the length under the pending seek.
    const std::int64_t length = player.LengthMs();
    player.Seek(length / 255 * point + length % 255 * point / 255);
    Expect(WithinTheLength(player), "a seek left the position past the length");
    PlayToTheEnd(player, events);

    player.SeekToStart();
    player.Play();
    player.Close();
    Expect(player.CurrentMode() == mci::Mode::NotReady, "Close left a file open");
}

} // namespace fuzz
