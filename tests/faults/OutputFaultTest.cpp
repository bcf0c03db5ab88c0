// No sound output when Play is pressed, and the output lost while playing:
// reported naming the file, the player stopped, and Play works again once
// there is an output.

#include "ProgramUnderFault.h"

#include "tests/support/Tone.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace faults {
namespace {

class OutputFault : public ProgramUnderFault {
protected:
    fs::path LoadSong(double seconds)
    {
        fs::path song = Mp3("song.mp3", seconds);
        Browse(Dir());
        DoubleClick("song.mp3");
        EXPECT_EQ(Player().Mode(), mpStopped) << ::testing::PrintToString(reports_);
        return song;
    }

    static std::vector<std::int16_t> WrittenSamples(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
        std::copy_n(bytes.data(), samples.size() * sizeof(std::int16_t), reinterpret_cast<char*>(samples.data()));
        return samples;
    }

    // Play returns at once; the output is looked for on the playback thread.
    void ExpectNoOutputReported(const fs::path& song)
    {
        EXPECT_TRUE(WaitForReport()) << "Play without an output was not reported";
        std::string report = OnlyReport();
        EXPECT_NE(report.find(song.string()), std::string::npos) << report;
        EXPECT_NE(report.find("No audio output"), std::string::npos) << report;
        EXPECT_EQ(Player().Mode(), mpStopped);
        EXPECT_TRUE(ButtonsFollowTheMode());
    }
};

TEST_F(OutputFault, PlayWithTheDeviceUnpluggedIsReportedAndWorksOncePluggedIn)
{
    // In real time, so the song is still playing when the mode is looked at.
    UseMemoryOutput(1.0);
    fs::path song = LoadSong(1.0);
    device_->Unplug();
    Press(btPlay);
    ExpectNoOutputReported(song);

    reports_.clear();
    device_->Plug();
    Press(btPlay);
    EXPECT_EQ(Player().Mode(), mpPlaying);
    EXPECT_TRUE(WaitForSound());
    EXPECT_TRUE(reports_.empty()) << ::testing::PrintToString(reports_);
}

// The system's output through SDL, with a driver that cannot start, then with
// one that writes what it plays to a file.
TEST_F(OutputFault, PlayWithNoSoundSystemIsReportedAndWorksOnceOneIsThere)
{
    fs::path song = LoadSong(1.0);
    // No sound server answers there: the system's output is SDL's driver alone.
    setenv("PULSE_SERVER", "unix:/nonexistent/pulse-socket", 1);
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Player().SetOutputs(nullptr);
    DoubleClick("song.mp3");
    Press(btPlay);
    ExpectNoOutputReported(song);

    reports_.clear();
    fs::path written = Dir() / "sound.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", written.string().c_str(), 1);
    Press(btPlay);
    EXPECT_EQ(Player().Mode(), mpPlaying);
    // The driver writes silence from the moment it opens: only the tone shows the song got there.
    const auto heard = [&] { return test_support::HoldsTone(WrittenSamples(written), test_support::ToneShape{}); };
    const auto seen = [&] { return std::to_string(WrittenSamples(written).size()) + " samples written, no tone"; };
    EXPECT_TRUE(SpinUntil({.done = heard, .seen = seen})) << "song.mp3 never reached the disk driver";
    EXPECT_TRUE(reports_.empty()) << ::testing::PrintToString(reports_);
    Player().Close();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST_F(OutputFault, AnOutputLostWhilePlayingIsReportedAndPlayGoesOnFromThereOnceItIsBack)
{
    UseMemoryOutput(1.0);
    fs::path song = LoadSong(4.0);
    Press(btPlay);
    ASSERT_TRUE(SpinUntil([&] { return Player().Position() > 300; }));

    device_->Unplug();
    ASSERT_TRUE(WaitForReport()) << "the lost output was not reported";
    std::string report = OnlyReport();
    EXPECT_NE(report.find(song.string()), std::string::npos) << report;
    EXPECT_NE(report.find("lost"), std::string::npos) << report;
    EXPECT_EQ(Player().Mode(), mpStopped);
    EXPECT_TRUE(ButtonsFollowTheMode());
    std::int64_t stoppedAt = Player().Position();
    EXPECT_GT(stoppedAt, 300);

    reports_.clear();
    Press(btPlay); // still unplugged
    ExpectNoOutputReported(song);

    reports_.clear();
    device_->Plug();
    const auto taken = static_cast<std::size_t>(device_->TakenSamples());
    Press(btPlay);
    EXPECT_EQ(Player().Mode(), mpPlaying);
    EXPECT_GE(Player().Position(), stoppedAt - 100) << "Play started over instead of going on";
    EXPECT_TRUE(WaitForSound(taken));
    EXPECT_TRUE(reports_.empty()) << ::testing::PrintToString(reports_);
}

} // namespace
} // namespace faults
