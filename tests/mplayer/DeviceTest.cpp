// The device side on real MP3s encoded at test time and played to a memory
// device: each command's mode, position and enabled buttons, and the
// failures of Open, each an EMCIDeviceError naming the file.

#include "tests/mplayer/FastPlayback.h"
#include "tests/mplayer/PlayerWindow.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

using namespace mplayer_tests;

namespace {

// Drives a TMediaPlayer in a window through its commands and, after each one, compares the
// player's mode and position and the bar's enabled buttons with what the test expects. The fixture
// gives the player a memory device running at four times real time before any file is opened, so
// 200 ms of sound pass in about 50 ms. The step table is one continuous session in which each row
// starts from the state the row before it left. The failure tests catch EMCIDeviceError, look for
// fixed words in its message, and then check which mode the player is left in.
constexpr TButtonSet kStored =
    ButtonBit(btPlay) | ButtonBit(btPause) | ButtonBit(btStop) | ButtonBit(btNext) | ButtonBit(btPrev);
constexpr TButtonSet kNone = 0;
constexpr TButtonSet kWhenStopped = ButtonBit(btPlay) | ButtonBit(btNext) | ButtonBit(btPrev);
// Pause takes the place of Play while the sound runs. A paused player has no set of its own here:
// the steps expect all five buttons of kStored.
constexpr TButtonSet kWhenPlaying = ButtonBit(btPause) | ButtonBit(btStop) | ButtonBit(btNext) | ButtonBit(btPrev);

// Where the position is after a command.
enum class At {
    Start,     // 0
    Moving,    // where it was, and moving on
    Restarted, // back near the start, and moving on
    Held,      // where it was, and staying there
    End,       // at the length
    Nowhere,   // nothing open: position and length 0
};

// The enum value is the index into `names`, so the strings must stay in the order in which At
// declares its values, and a new value needs a string at the same place.
std::string Describe(At at)
{
    const char* names[] = {"start", "moving", "restarted", "held", "end", "nowhere"};
    return names[static_cast<int>(at)];
}

class MediaPlayerDevice : public ::testing::Test {
protected:
    // The player gets its memory output before a test opens anything. The device that PlayFast
    // returns is dropped here because no test in this fixture unplugs it.
    void SetUp() override
    {
        Reports().clear();
        PlayFast(player);
    }

    std::string Mp3(const std::string& name, double seconds)
    {
        return test_support::MakeMp3(dir.path(), name, {.seconds = seconds}).string();
    }

    // Checks where the position went, given where it was before the command.
    void ExpectPosition(At at, std::int64_t before, const std::string& step)
    {
        // Read once, so that the movement checks below measure from a fixed point: Moving and
        // Restarted pass only when a later reading is at least 200 ms beyond this one.
        std::int64_t now = player.Position();
        switch (at) {
        case At::Start: EXPECT_EQ(now, 0) << step; break;
        case At::Moving:
            // Equality is allowed because the playback may not have advanced yet between the two
            // readings; the wait on the next line is what proves movement.
            EXPECT_GE(now, before) << step;
            EXPECT_TRUE(SpinUntil([&] { return player.Position() >= now + 200; })) << step << ": not moving";
            break;
        case At::Restarted:
            // In the step table three Moving steps come before the first Restarted one and each
            // waits for another 200 ms, so a position below 200 can only come from a jump back.
            EXPECT_LT(now, 200) << step;
            EXPECT_TRUE(SpinUntil([&] { return player.Position() >= now + 200; })) << step << ": not moving";
            break;
        case At::Held:
            // A position of 0 would also stand still, so this tells a held position from a rewound
            // one. `before` is not compared, since the sound may run on between that reading and
            // the command.
            EXPECT_GT(now, 0) << step;
            // At four times real time, a player that was still running would move by about 1000 ms
            // during this wait.
            SpinFor(milliseconds(250));
            EXPECT_EQ(player.Position(), now) << step;
            break;
        case At::End:
            // Without this, a player with nothing open would pass too, because its position and
            // length are both 0.
            EXPECT_GT(now, 0) << step;
            EXPECT_EQ(now, player.Length()) << step;
            break;
        case At::Nowhere:
            EXPECT_EQ(now, 0) << step;
            EXPECT_EQ(player.Length(), 0) << step;
            break;
        }
    }

    // Declaration order matters: `dir` is built before `window` and destroyed after it, so it
    // outlives the player that has files open there, and `player` refers into `window`, which must
    // therefore exist first.
    test_support::TempDir dir;
    PlayerWindow window;
    TMediaPlayer& player = window.Player();
};

} // namespace

TEST_F(MediaPlayerDevice, EachCommandLeavesItsModePositionAndButtons)
{
    // Ten seconds of sound last about 2.5 seconds at this speed, which leaves room for the Moving
    // steps to run without reaching the end by themselves.
    player.FileName = Mp3("ten seconds.mp3", 10);
    struct Step {
        const char* command;
        std::function<void()> run;
        TMPModes mode;
        At at;
        TButtonSet enabled;
    };
    // The rows depend on their order. A second Pause resumes, for example, only because the row
    // before it paused, and Previous restarts or rewinds depending on whether the row before it
    // left the player playing or stopped.
    const Step steps[] = {
        {"Open", [&] { player.Open(); }, mpStopped, At::Start, kWhenStopped},
        {"Play", [&] { player.Play(); }, mpPlaying, At::Moving, kWhenPlaying},
        {"Pause", [&] { player.Pause(); }, mpPaused, At::Held, kStored},
        {"Pause again", [&] { player.Pause(); }, mpPlaying, At::Moving, kWhenPlaying},
        {"Stop", [&] { player.Stop(); }, mpStopped, At::Held, kWhenStopped},
        {"Play after Stop", [&] { player.Play(); }, mpPlaying, At::Moving, kWhenPlaying},
        {"Previous while playing", [&] { player.Previous(); }, mpPlaying, At::Restarted, kWhenPlaying},
        {"Pause, then Play",
         [&] {
             // Pausing first makes this a resume: the position must be no lower than before the
             // step, whereas Play at the end of the file starts over.
             player.Pause();
             player.Play();
         },
         mpPlaying, At::Moving, kWhenPlaying},
        {"Next", [&] { player.Next(); }, mpStopped, At::End, kWhenStopped},
        {"Previous while stopped", [&] { player.Previous(); }, mpStopped, At::Start, kWhenStopped},
        {"Play at the end",
         [&] {
             // The row before left the position at 0, so Next goes to the end again; Play from
             // there has to begin at the start instead of ending at once.
             player.Next();
             player.Play();
         },
         mpPlaying, At::Restarted, kWhenPlaying},
        {"Open again while playing", [&] { player.Open(); }, mpStopped, At::Start, kWhenStopped},
        {"Close", [&] { player.Close(); }, mpNotReady, At::Nowhere, kNone},
        {"Close again", [&] { player.Close(); }, mpNotReady, At::Nowhere, kNone},
    };
    for (const Step& step : steps) {
        // Must be read before the command runs, since Moving is judged against it.
        std::int64_t before = player.Position();
        // A throw ends the whole test, because the later rows would start from a state they do not
        // expect.
        ASSERT_NO_THROW(step.run()) << step.command;
        EXPECT_EQ(player.Mode(), step.mode) << step.command;
        EXPECT_EQ(window.Bar().Enabled(), step.enabled) << step.command;
        ExpectPosition(step.at, before, std::string(step.command) + " (" + Describe(step.at) + ")");
    }
    EXPECT_TRUE(Reports().empty()) << ::testing::PrintToString(Reports());
}

TEST_F(MediaPlayerDevice, TheLengthIsTheFilesAndOpenHoldsItReadyNotPlaying)
{
    player.FileName = Mp3("two seconds.mp3", 2);
    player.Open();
    // An MP3 consists of whole frames, so two seconds of sound need not give exactly 2000 ms;
    // anything from 1940 to 2060 passes.
    EXPECT_NEAR(static_cast<double>(player.Length()), 2000.0, 60.0);
    // If Open had started playback, the position would be near 800 ms after this wait.
    SpinFor(milliseconds(200));
    EXPECT_EQ(player.Mode(), mpStopped);
    EXPECT_EQ(player.Position(), 0);
}

// Root reads every file, so as root the test runs again as nobody.
TEST_F(MediaPlayerDevice, OpenFailuresNameTheFileAndLeaveNothingOpen)
{
    if (test_support::RanAsNobody())
        return;
    struct Case {
        const char* what;
        // Called only when the case's turn comes. It creates whatever the case needs and returns
        // the name to open, which is also the text looked for in the error message.
        std::function<std::string()> make;
        const char* cause;
    };
    std::vector<Case> cases = {
        {"a missing file", [&] { return (dir / "not here.mp3").string(); }, "does not exist"},
        {"a directory",
         [&] {
             std::filesystem::create_directory(dir / "folder.mp3");
             return (dir / "folder.mp3").string();
         },
         "folder"},
        {"a text file", [&] { return test_support::MakeTextFile(dir.path(), "notes.mp3").string(); },
         "not an audio file"},
        {"an empty file", [&] { return test_support::MakeZeroBytes(dir.path(), "empty.mp3").string(); }, "empty"},
        {"random bytes", [&] { return test_support::MakeRandomBytes(dir.path(), "noise.mp3", 20000).string(); },
         "not an audio file"},
        {"no file name", [] { return std::string(); }, "No file name"},
        {"an unreadable file",
         [&] {
             std::string path = Mp3("locked.mp3", 1);
             std::filesystem::permissions(path, std::filesystem::perms::none);
             return path;
         },
         "permission denied"},
    };
    const std::string good = Mp3("good.mp3", 5);

    // Each case begins with a good file playing, so the checks after the failed Open also show
    // that the earlier file was closed and did not go on playing.
    for (const Case& c : cases) {
        player.FileName = good;
        player.Open();
        player.Play();
        std::string path = c.make();
        player.FileName = path;
        try {
            player.Open();
            ADD_FAILURE() << c.what << " opened";
        } catch (const EMCIDeviceError& error) {
            EXPECT_NE(error.Message.str().find(path), std::string::npos) << c.what << ": " << error.Message.str();
            EXPECT_NE(error.Message.str().find(c.cause), std::string::npos) << c.what << ": " << error.Message.str();
        }
        // The failed name stays in the property; it is neither cleared nor set back to the good
        // file.
        EXPECT_EQ(player.FileName.str(), path) << c.what;
        EXPECT_EQ(player.Mode(), mpNotReady) << c.what << ": what was open before is still open";
        EXPECT_EQ(window.Bar().Enabled(), kNone) << c.what;
        // With the mode at mpNotReady, Play has nothing to act on and throws, where it would have
        // resumed the good file had that stayed open.
        EXPECT_THROW(player.Play(), EMCIDeviceError) << c.what;
    }
}

TEST_F(MediaPlayerDevice, CommandsWithNothingOpenSaySo)
{
    // Each name is the verb phrase of the expected message, compared in full: "go to the end" must
    // give "Cannot go to the end: no file is open in the media player."
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"play", [&] { player.Play(); }},
        {"pause", [&] { player.Pause(); }},
        {"stop", [&] { player.Stop(); }},
        {"go to the end", [&] { player.Next(); }},
        {"go to the start", [&] { player.Previous(); }},
    };
    for (const auto& [name, run] : commands) {
        try {
            run();
            ADD_FAILURE() << name << " ran with nothing open";
        } catch (const EMCIDeviceError& error) {
            EXPECT_EQ(error.Message.str(), std::string("Cannot ") + name + ": no file is open in the media player.");
        }
        EXPECT_EQ(player.Mode(), mpNotReady);
    }
}

// Unlike a failed Open, an unsupported command leaves the file open: the mode is still mpStopped
// after each one, so all four run on the same file.
TEST_F(MediaPlayerDevice, WhatTheDeviceCannotDoIsAnErrorNamingTheFile)
{
    player.FileName = Mp3("tone.mp3", 1);
    player.Open();
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"step forward", [&] { player.Step(); }},
        {"step back", [&] { player.Back(); }},
        {"record", [&] { player.StartRecording(); }},
        {"eject", [&] { player.Eject(); }},
    };
    for (const auto& [name, run] : commands) {
        try {
            run();
            ADD_FAILURE() << name << " did not fail";
        } catch (const EMCIDeviceError& error) {
            EXPECT_NE(error.Message.str().find(player.FileName.str()), std::string::npos) << error.Message.str();
            EXPECT_NE(error.Message.str().find(name), std::string::npos) << error.Message.str();
        }
        EXPECT_EQ(player.Mode(), mpStopped);
    }
}

TEST_F(MediaPlayerDevice, FileNamesAreBytesEvenWhenNotValidUtf8)
{
    // The byte 0xFF never occurs in UTF-8, so a conversion to Unicode and back would lose the name
    // and Open would look for a different file. A hex escape runs on for as long as hex digits
    // follow, so a letter from a to f straight after one would change the byte.
    std::string name = "\xff\xfe t\xe9l\xe9.mp3";
    player.FileName = Mp3(name, 3);
    player.Open();
    player.Play();
    // Movement shows that the file was really found and decoded, not merely that Open did not
    // throw.
    EXPECT_TRUE(SpinUntil([&] { return player.Position() > 100; }));

    // The error path needs its own check: the message must carry the same raw bytes as the name.
    player.FileName = (dir / "\xff missing.mp3").string();
    try {
        player.Open();
        ADD_FAILURE() << "a missing file opened";
    } catch (const EMCIDeviceError& error) {
        EXPECT_NE(error.Message.str().find("\xff missing.mp3"), std::string::npos) << error.Message.str();
    }
}
