// The device side on real MP3s encoded at test time and played to a memory
// device: each command's mode, position and enabled buttons, and the
// failures of Open, each an EMCIDeviceError naming the file.

#include "tests/mplayer/FastPlayback.h"
#include "tests/mplayer/PlayerWindow.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/Fixtures.h"
#include "tests/support/PositionCheck.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

using namespace mplayer_tests;
using test_support::Lands;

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
    // In real time: the position shown rises at most twice as fast as the
    // clock, so faster sound leaves it behind what was heard until a Pause.
    player.SetOutputs(std::make_unique<mci::MemoryOutputFactory>(
        std::make_shared<mci::MemoryDevice>(mci::MemoryDevice::Options{.speed = 1.0, .capture = false})));
    const test_support::PositionView heard{[&] { return player.Position(); }, [&] { return player.Length(); }, 1.0, 50,
                                           test_support::TurnEventLoop};
    player.FileName = Mp3("ten seconds.mp3", 10);
    struct Step {
        const char* command;
        std::function<void()> run;
        TMPModes mode;
        Lands lands;
        TButtonSet enabled;
    };
    const Step steps[] = {
        {"Open", [&] { player.Open(); }, mpStopped, Lands::AtStart, kWhenStopped},
        {"Play", [&] { player.Play(); }, mpPlaying, Lands::MovingOn, kWhenPlaying},
        {"Pause", [&] { player.Pause(); }, mpPaused, Lands::Held, kStored},
        {"Pause again", [&] { player.Pause(); }, mpPlaying, Lands::MovingOn, kWhenPlaying},
        {"Stop", [&] { player.Stop(); }, mpStopped, Lands::Held, kWhenStopped},
        {"Play after Stop", [&] { player.Play(); }, mpPlaying, Lands::MovingOn, kWhenPlaying},
        {"Previous while playing", [&] { player.Previous(); }, mpPlaying, Lands::Restarted, kWhenPlaying},
        {"Pause, then Play",
         [&] {
             player.Pause();
             player.Play();
         },
         mpPlaying, Lands::MovingOn, kWhenPlaying},
        {"Next", [&] { player.Next(); }, mpStopped, Lands::AtEnd, kWhenStopped},
        {"Previous while stopped", [&] { player.Previous(); }, mpStopped, Lands::AtStart, kWhenStopped},
        {"Play at the end",
         [&] {
             player.Next();
             player.Play();
         },
         mpPlaying, Lands::Restarted, kWhenPlaying},
        {"Open again while playing", [&] { player.Open(); }, mpStopped, Lands::AtStart, kWhenStopped},
        {"Close", [&] { player.Close(); }, mpNotReady, Lands::Nowhere, kNone},
        {"Close again", [&] { player.Close(); }, mpNotReady, Lands::Nowhere, kNone},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        const auto before = test_support::LookAt(heard);
        ASSERT_NO_THROW(step.run()) << step.command;
        EXPECT_EQ(player.Mode(), step.mode) << step.command;
        EXPECT_EQ(window.Bar().Enabled(), step.enabled) << step.command;
        test_support::ExpectLanding(heard, step.lands, before);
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
