// The volume of what plays: set on the output, clamped, kept from one file
// to the next, and a change made in the server's mixer taken as the volume
// from then on and reported. Through SDL, where no server holds a volume,
// the samples themselves are scaled.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

#include "mci/Player.h"
#include "mci/testing/MemoryOutput.h"

#include "tests/mci/PlayerHarness.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ReferenceDecode.h"
#include "tests/support/TempDir.h"
#include "tests/support/Wait.h"

namespace {

using namespace mci_test;
namespace ts = test_support;

const ts::ToneShape kTone{440.0, 1.0, 44100, 2, 0.5};

class Volume : public ::testing::Test {
protected:
    void OpenAndPlay(const std::string& name)
    {
        const int opens = rig.device->Opens();
        rig.player.Open(ts::MakeMp3(dir.path(), name, kTone).string());
        rig.player.Play();
        // Started, an output has been given its volume and can be told of the mixer's.
        ASSERT_TRUE(ts::WaitUntil([&] { return rig.device->Opens() > opens && rig.device->Taking(); }))
            << name << ": no output started";
    }

    ts::TempDir dir;
    MemoryRig rig{{.speed = 1.0}};
};

TEST_F(Volume, IsClampedGivenToTheOutputAndKeptForTheNextFile)
{
    const struct {
        double set;
        double is;
    } cases[] = {{0.5, 0.5}, {1.7, 1.0}, {-0.2, 0.0}, {std::numeric_limits<double>::quiet_NaN(), 0.0}, {0.3, 0.3}};
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay("a.mp3"));
    for (const auto& c : cases) {
        rig.player.SetVolume(c.set);
        EXPECT_EQ(rig.player.Volume(), c.is) << "set to " << c.set;
        EXPECT_TRUE(ts::WaitUntil({[&] { return rig.device->Volume() == c.is; },
                                   [&] { return "the output's volume " + std::to_string(rig.device->Volume()); }}))
            << "set to " << c.set;
    }
    // Set with nothing open, then a new file's output opens with it.
    rig.player.Close();
    rig.player.SetVolume(0.6);
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay("b.mp3"));
    EXPECT_EQ(rig.device->Volume(), 0.6);
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay("c.mp3"));
    EXPECT_EQ(rig.device->Volume(), 0.6) << "the next file forgot the volume";
}

TEST_F(Volume, AChangeInTheMixerIsTheVolumeFromThenOnAndIsReported)
{
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay("a.mp3"));
    ASSERT_TRUE(rig.device->MixerSets(0.25));
    const auto told = rig.events.Next();
    ASSERT_TRUE(told) << "the mixer's change was not reported";
    EXPECT_EQ(told->event, mci::Event::VolumeChanged);
    EXPECT_EQ(told->message, "");
    EXPECT_EQ(rig.player.Volume(), 0.25);
    EXPECT_EQ(rig.player.CurrentMode(), mci::Mode::Playing) << "a volume change stopped the playing";
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay("b.mp3"));
    EXPECT_EQ(rig.device->Volume(), 0.25) << "the next file did not keep the mixer's volume";
}

std::vector<std::int16_t> ReadSamples(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// The largest sample of `samples`, by magnitude.
int Peak(const std::vector<std::int16_t>& samples)
{
    int peak = 0;
    for (const std::int16_t sample : samples)
        peak = std::max(peak, std::abs(int{sample}));
    return peak;
}

TEST(SdlVolume, ScalesTheSamplesItPlays)
{
    ts::TempDir dir;
    const auto mp3 = ts::MakeMp3(dir.path(), "a.mp3", kTone);
    const int full = Peak(ts::DecodeWithMpg123(mp3).samples);
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv noServer("PULSE_SERVER", kNoSoundServer);
    ScopedEnv file("SDL_DISKAUDIOFILE", (dir / "sdl.raw").string());
    RecordingSink events;
    {
        mci::Player player(&events);
        player.SetVolume(0.25);
        player.Open(mp3.string());
        player.Play();
        const auto end = events.Next();
        ASSERT_TRUE(end && end->event == mci::Event::EndOfMedia) << (end ? end->message : "no event in time");
    }
    const auto heard = ReadSamples(dir / "sdl.raw");
    ASSERT_FALSE(heard.empty()) << "SDL wrote nothing";
    EXPECT_NEAR(Peak(heard), full / 4, full / 100) << "the file's peak is " << full;
}

} // namespace
