// No sound output when Play is pressed, and the output lost while playing,
// in the whole program: reported naming the file, the player stopped with
// the buttons of that mode, and Play works again once there is an output.
// That nothing is lost or heard twice on the way is the player's own
// business, proved sample for sample by mci's tests.

#include "ProgramUnderFault.h"

#include <cstdlib>

namespace faults {
namespace {

class OutputFault : public ProgramUnderFault {
protected:
    fs::path LoadSong()
    {
        fs::path song = Mp3("song.mp3", 4.0);
        Browse(Dir());
        DoubleClick("song.mp3");
        EXPECT_EQ(Player().Mode(), mpStopped) << ::testing::PrintToString(reports_);
        return song;
    }

    // Waits until Play has been pressed and the position goes on from where it was.
    testing::AssertionResult PlaysOn()
    {
        const std::int64_t from = Player().Position();
        Press(btPlay);
        const auto seen = [&] {
            return "the position at " + std::to_string(Player().Position()) + " from " + std::to_string(from) + "; " +
                   ::testing::PrintToString(reports_);
        };
        return SpinUntil({.done = [&] { return Player().Position() >= from + 300; }, .seen = seen});
    }
};

struct Fault {
    const char* what;
    // Brings the fault about on the song, loaded and stopped.
    std::function<void()> cause;
    const char* says;
    std::function<void()> mend;
};

TEST_F(OutputFault, IsReportedNamingTheFileAndPlayWorksOnceMended)
{
    const Fault faults[] = {
        {"no output when Play is pressed",
         [this] {
             device_->Unplug();
             Press(btPlay);
         },
         "No audio output", [this] { device_->Plug(); }},
        {"the output lost while playing",
         [this] {
             Press(btPlay);
             ASSERT_TRUE(SpinUntil([&] { return Player().Position() > 300; }));
             device_->Unplug();
         },
         "lost", [this] { device_->Plug(); }},
        // The system's outputs where no sound server answers: SDL alone, with a
        // driver that cannot start, then with one that writes what it plays.
        {"no sound system",
         [this] {
             setenv("PULSE_SERVER", "unix:/nonexistent/pulse-socket", 1);
             setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
             Player().SetOutputs(nullptr);
             DoubleClick("song.mp3");
             Press(btPlay);
         },
         "No audio output",
         [this] {
             setenv("SDL_AUDIODRIVER", "disk", 1);
             setenv("SDL_DISKAUDIOFILE", (Dir() / "sound.raw").c_str(), 1);
         }},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        reports_.clear();
        // In real time, so the song is still playing when the mode is looked at.
        UseMemoryOutput(1.0);
        const fs::path song = LoadSong();
        ASSERT_NO_FATAL_FAILURE(fault.cause());

        // Play returns at once; the output is looked for on the playback thread.
        ASSERT_TRUE(WaitForReport()) << "not reported";
        const std::string report = OnlyReport();
        EXPECT_EQ(report.rfind(song.string() + ": ", 0), 0u) << report;
        EXPECT_NE(report.find(fault.says), std::string::npos) << report;
        EXPECT_EQ(Player().Mode(), mpStopped);
        EXPECT_TRUE(ButtonsFollowTheMode());

        reports_.clear();
        fault.mend();
        EXPECT_TRUE(PlaysOn());
        EXPECT_EQ(Player().Mode(), mpPlaying);
        EXPECT_TRUE(ButtonsFollowTheMode());
        EXPECT_TRUE(reports_.empty()) << ::testing::PrintToString(reports_);
        Player().Close();
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

} // namespace
} // namespace faults
