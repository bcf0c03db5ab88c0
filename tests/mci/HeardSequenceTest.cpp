// What is heard through every command, counted to the frame: a WAV whose
// every frame carries its number is played through a real sound server (once
// per server, SoundServerFixture.h) while a table of command sequences drives
// the player, and the sink's monitor is recorded. Each place where the sound
// heard does not go on from the frame before is a command's doing: a seek's
// target, or a Play after Pause or Stop going on where the sound stopped.
// Nothing else is skipped or heard twice beyond what the server's own cycles
// account for, and the position read at a Pause or Stop is where the sound
// stopped, within them (see below).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <span>
#include <thread>

#include "tests/mci/SoundServerFixture.h"
#include "tests/support/NumberedSound.h"

namespace {

using namespace mci_test;
namespace ts = test_support;

constexpr std::int64_t kFramesPerMs = ts::kNumberedRate / 1000;
constexpr std::int64_t kFileMs = 2500;
// What a break in the sound may be off by: sound heard twice where a Play
// goes on after a Pause or Stop, or sound skipped; and the position a player
// shows while paused or stopped.
constexpr std::int64_t kRepeatSlack = 10 * kFramesPerMs;
constexpr std::int64_t kSkipSlack = 10 * kFramesPerMs;
constexpr std::int64_t kPositionSlack = 20 * kFramesPerMs;
// The position read at the moment of a Pause or Stop, before the server has
// said where the sound stopped. PipeWire reads a stream in whole cycles of
// 2048 frames at the buffer the player asks for, and plays out every cycle it
// has begun: a Pause may be followed by up to a cycle of sound that no clock
// of the client's could have told.
std::int64_t PositionAtCommandSlack(ts::ServerKind kind)
{
    return kind == ts::ServerKind::PipeWire ? 2048 + kPositionSlack / 2 : kPositionSlack;
}

// The monitor misses what the sink had rendered ahead when a stream joined
// or went on: a stretch may begin that much later than its sound did.
// PipeWire's sink renders up to two 1024-frame cycles ahead. A PulseAudio
// null sink joined by a stream renders ahead on long ticks, and its monitor
// may miss most of a second of the sound's start: there, where a stretch
// begins tells only of sound heard twice, and a skip shows in the position
// read at a Pause or Stop. Where the first stretch begins is not checked,
// only that it is the first Play's.
constexpr std::int64_t kMonitorCycles = 2 * 1024;
std::int64_t MonitorMisses(ts::ServerKind kind)
{
    return kind == ts::ServerKind::PipeWire ? kMonitorCycles : 1000 * kFramesPerMs;
}

// Whether a stretch that begins at `first` begins where sound should have, at
// `from`, the monitor having missed at most `missed` frames of it.
bool BeginsAt(std::int64_t first, std::int64_t from, std::int64_t missed)
{
    return first >= from - kRepeatSlack && first <= from + missed + kSkipSlack;
}

enum class Command { Play, Pause, Stop, Prev, Next, Seek };

struct Step {
    std::chrono::milliseconds after; // since the step before
    Command command;
    std::int64_t seek_ms = 0;
};

struct Sequence {
    const char* name;
    std::vector<Step> steps; // then the file plays to its end
};

// A PulseAudio null sink joined by a new stream renders ahead on long ticks
// for most of a second, and what its monitor records of a stream halted
// meanwhile is not what was played: no stream is halted sooner, and what the
// first second of a recording holds is not checked (the first stretch).
const Sequence kSequences[] = {
    {"Prev mid-play, then Pause and Play",
     {{0ms, Command::Play}, {1000ms, Command::Prev}, {500ms, Command::Pause}, {200ms, Command::Play}}},
    {"seeks at the start, the middle and near the end, with Pause and Stop between",
     {{0ms, Command::Play},
      {1000ms, Command::Seek, 1200},
      {5ms, Command::Seek, 100},
      {300ms, Command::Pause},
      {100ms, Command::Play},
      {300ms, Command::Stop},
      {100ms, Command::Play},
      {1000ms, Command::Seek, 2200}}},
    {"every command but the first within 5 ms of the one before",
     {{0ms, Command::Play},
      {1000ms, Command::Prev},
      {300ms, Command::Pause},
      {5ms, Command::Play},
      {300ms, Command::Prev},
      {5ms, Command::Pause},
      {5ms, Command::Play},
      {400ms, Command::Seek, 900},
      {5ms, Command::Pause},
      {5ms, Command::Play},
      {5ms, Command::Stop},
      {5ms, Command::Play}}},
    {"Next, then Prev and Play from the start",
     {{0ms, Command::Play},
      {1000ms, Command::Next},
      {100ms, Command::Prev},
      {5ms, Command::Play},
      {1000ms, Command::Pause},
      {5ms, Command::Stop},
      {100ms, Command::Play}}},
};

// A position read at a Pause or Stop, or shown while paused or stopped, and
// how far from where the sound stopped it may be.
struct Reading {
    std::int64_t position;
    std::int64_t slack;
    bool at_command = true; // else shown while paused or stopped
    bool may_go_on = false; // a Play followed at once
};

class HeardSequences : public SoundServer {
protected:
    // Carries out the step; a seek's target and the position at a Pause or Stop are kept.
    void Carry(const Step& step)
    {
        switch (step.command) {
        case Command::Play: player_.Play(); return;
        case Command::Pause: player_.Pause(); break;
        case Command::Stop: player_.Stop(); break;
        case Command::Prev:
            player_.SeekToStart();
            targets_.push_back(0);
            return;
        case Command::Next: player_.SeekToEnd(); return;
        case Command::Seek:
            player_.Seek(step.seek_ms);
            targets_.push_back(step.seek_ms * kFramesPerMs);
            return;
        }
        readings_.push_back({player_.PositionMs() * kFramesPerMs, PositionAtCommandSlack(GetParam())});
    }

    // Carries out the steps; where one follows a Pause or Stop by long enough
    // for the server to have said where the sound stopped, the position shown
    // just before it is kept too. One that follows at once may find the sound
    // still playing, so that it goes on without a break.
    void CarryAll(const std::vector<Step>& steps)
    {
        for (const Step& step : steps) {
            std::this_thread::sleep_for(step.after);
            const bool stopped = !readings_.empty() && readings_.back().at_command;
            if (stopped && step.after >= kToldWhereItStopped)
                readings_.push_back({player_.PositionMs() * kFramesPerMs, kPositionSlack, false});
            if (stopped && step.after < kToldWhereItStopped && step.command == Command::Play)
                readings_.back().may_go_on = true;
            const std::size_t before = readings_.size();
            Carry(step);
            if (readings_.size() == before && !readings_.empty())
                readings_.back().at_command = false;
        }
    }

    // A halt waits at most a tenth of a second for the server's answer.
    static constexpr auto kToldWhereItStopped = 100ms;

    std::vector<std::int64_t> targets_{0}; // where the sound may begin anew, in order
    std::vector<Reading> readings_{};      // the position at each Pause or Stop, and shown after it
};

// Each stretch after the first goes on from the one before (a Play after a
// Pause or Stop), or begins at a seek's target, in the order they were given.
testing::AssertionResult BreaksAreCommands(const std::vector<ts::Stretch>& heard,
                                           const std::vector<std::int64_t>& targets, std::int64_t length,
                                           std::int64_t missed)
{
    if (heard.empty())
        return testing::AssertionFailure() << "nothing was heard";
    std::size_t next_target = 1;      // past the first Play's
    std::int64_t from = heard[0].end; // where the stretch before ended
    for (const ts::Stretch& stretch : std::span(heard).subspan(1)) {
        if (BeginsAt(stretch.first, from, missed)) {
            from = stretch.end;
            continue;
        }
        while (next_target < targets.size() && !BeginsAt(stretch.first, targets[next_target], missed))
            ++next_target;
        if (next_target == targets.size())
            return testing::AssertionFailure()
                   << "the sound went from frame " << from << " to " << stretch.first
                   << ", which no command asked for (" << (stretch.first - from) / kFramesPerMs << " ms)";
        ++next_target;
        from = stretch.end;
    }
    if (heard.back().end != length)
        return testing::AssertionFailure() << "the end was not heard: the last frame heard is " << heard.back().end - 1;
    return testing::AssertionSuccess();
}

// The sound stopped where the position said it had, at each Pause and Stop
// and while paused or stopped; or, where nothing was heard since a seek, the
// position is its target. Where the monitor may have missed the sound before
// the Pause (PulseAudio, see above), sound going on from the position after
// it counts too; where a Play followed at once, sound going on through it.
testing::AssertionResult StoppedWhereThePositionSaid(const std::vector<ts::Stretch>& heard,
                                                     const std::vector<Reading>& readings,
                                                     const std::vector<std::int64_t>& targets, std::int64_t missed)
{
    for (const auto& [position, slack, at_command, may_go_on] : readings) {
        const auto any_heard = [&](auto&& holds) { return std::any_of(heard.begin(), heard.end(), holds); };
        const bool stopped =
            any_heard([&](const ts::Stretch& stretch) { return std::abs(stretch.end - position) <= slack; });
        const bool at_target = std::any_of(targets.begin(), targets.end(), [&](std::int64_t target) {
            return std::abs(target - position) <= kSkipSlack;
        });
        const bool unrecorded = missed > kMonitorCycles && any_heard([&](const ts::Stretch& stretch) {
                                    return stretch.first >= position - kRepeatSlack &&
                                           stretch.first <= position + kMonitorCycles + kSkipSlack;
                                });
        const bool went_on = may_go_on && any_heard([&](const ts::Stretch& stretch) {
                                 return stretch.first < position && stretch.end > position;
                             });
        if (!stopped && !at_target && !unrecorded && !went_on)
            return testing::AssertionFailure()
                   << "the position " << (at_command ? "read at the command" : "shown afterwards") << " was "
                   << position / kFramesPerMs << " ms where the sound stopped, but no sound stopped there";
    }
    return testing::AssertionSuccess();
}

TEST_P(HeardSequences, NothingIsSkippedOrHeardTwice)
{
    const auto wav = ts::MakeNumberedWav(dir_.path(), "numbered.wav", kFileMs * kFramesPerMs);
    for (const Sequence& sequence : kSequences) {
        SCOPED_TRACE(sequence.name);
        targets_ = {0};
        readings_.clear();
        ts::MonitorRecording recording(server_, dir_ / "monitor.raw");
        player_.Open(wav.string());
        CarryAll(sequence.steps);
        const auto end = events_.Next();
        ASSERT_TRUE(end && end->event == mci::Event::EndOfMedia) << (end ? end->message : "no event in time");
        const auto heard = ts::HeardStretches(recording.Stop());
        EXPECT_TRUE(BreaksAreCommands(heard, targets_, kFileMs * kFramesPerMs, MonitorMisses(GetParam())))
            << "heard " << ts::Describe(heard);
        EXPECT_TRUE(StoppedWhereThePositionSaid(heard, readings_, targets_, MonitorMisses(GetParam())))
            << "heard " << ts::Describe(heard);
        player_.Close();
    }
}

struct Fault {
    const char* name;
    bool kill; // else frozen until the loss is reported
};

// The server fails mid-play: the position holds at what it had confirmed as
// played, never past what was heard, and Play once it is back goes on from
// there, skipping nothing.
TEST_P(HeardSequences, AFailedServerTakesNothingUnheardWithIt)
{
    ScopedEnv no_sdl("SDL_AUDIODRIVER", "no-such-driver");
    const auto wav = ts::MakeNumberedWav(dir_.path(), "numbered.wav", kFileMs * kFramesPerMs);
    for (const Fault fault : {Fault{"killed", true}, Fault{"frozen", false}}) {
        SCOPED_TRACE(fault.name);
        auto recording = std::make_unique<ts::MonitorRecording>(server_, dir_ / "before.raw");
        player_.Open(wav.string());
        player_.Play();
        ASSERT_TRUE(WaitUntil([&] { return player_.PositionMs() > 1300; })) << "the server plays nothing";
        const std::size_t events = events_.count();
        if (fault.kill)
            server_.Stop();
        else
            server_.Freeze();
        // Read as a desktop's player controls read it, until the loss is reported.
        EXPECT_TRUE(WaitUntil([&] {
            player_.PositionMs();
            return events_.count() > events;
        }));
        const auto lost = events_.Next();
        ASSERT_TRUE(lost && lost->event == mci::Event::OutputLost) << (lost ? lost->message : "no event in time");
        const std::int64_t held = player_.PositionMs() * kFramesPerMs;
        if (fault.kill) {
            const auto before = ts::HeardStretches(recording->Stop());
            ASSERT_FALSE(before.empty()) << "nothing was heard before the server was killed";
            EXPECT_LE(held, before.back().end + kSkipSlack)
                << "the position holds past what was heard before the server went: " << ts::Describe(before);
            recording.reset();
            ASSERT_TRUE(server_.Start()) << server_.Log();
            recording = std::make_unique<ts::MonitorRecording>(server_, dir_ / "after.raw");
        } else {
            server_.Thaw();
        }
        player_.Play();
        const auto end = events_.Next();
        ASSERT_TRUE(end && end->event == mci::Event::EndOfMedia) << (end ? end->message : "no event in time");
        const auto heard = ts::HeardStretches(recording->Stop());
        ASSERT_FALSE(heard.empty());
        // Killed, the new server hears only what the second Play plays.
        const ts::Stretch& after = fault.kill ? heard.front() : heard.back();
        EXPECT_TRUE(BeginsAt(after.first, held, MonitorMisses(GetParam())))
            << "Play went on from " << held << ", heard " << ts::Describe(heard);
        if (!fault.kill) {
            EXPECT_LE(after.first, heard.front().end + kSkipSlack) << "skipped: heard " << ts::Describe(heard);
        }
        EXPECT_EQ(heard.back().end, kFileMs * kFramesPerMs) << ts::Describe(heard);
        player_.Close();
    }
}

TOLVAR_ON_EVERY_SOUND_SERVER(HeardSequences);

} // namespace
