// Opening, playing and closing a file a thousand times, on the media device
// alone and through the player window's media player: whatever a round
// takes (decoder, file, playback thread, output, posted events) it gives back.

#include "tests/leaks/HeapGrowth.h"

#include "Unit1.h"
#include "mci/Player.h"
#include "mci/testing/MemoryOutput.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/Wait.h"
#include "vcl/forms/TApplication.h"
#include "vcl/startup/ProgramClasses.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

namespace leak_tests {
namespace {

namespace ts = test_support;

constexpr int kWarmup = 20;
constexpr int kRounds = 1000;

ts::ToneShape ShortTone(int rate = 44100) { return {440.0, 0.5, rate, 2, 0.5}; }

// A device that takes PCM as fast as it comes and keeps none of it, so what
// it takes is no growth of ours.
std::shared_ptr<mci::MemoryDevice> ForgetfulDevice()
{
    mci::MemoryDevice::Options options;
    options.capture = false;
    return std::make_shared<mci::MemoryDevice>(options);
}

// A round closes only once sound has reached the device, so decoding, the
// ring and the output thread have all done their part.
void WaitForSound(const mci::MemoryDevice& device, std::int64_t takenBefore)
{
    ASSERT_TRUE(ts::WaitUntil([&] { return device.TakenSamples() != takenBefore; })) << "no sound reached the device";
}

struct MediaCase {
    std::string name;
    std::function<std::string(const ts::TempDir&)> make;
};

// One of each decoder path: libmpg123 with the length in the header and with
// the length left to the background scan, and libsndfile's containers.
const MediaCase kMedia[] = {
    {"Mp3WithInfoHeader", [](auto& d) { return ts::MakeMp3(d.path(), "a.mp3", ShortTone()).string(); }},
    {"Mp3LengthByScan",
     [](auto& d) {
         ts::Mp3Encoding encoding;
         encoding.info_header = false;
         return ts::MakeMp3(d.path(), "a.mp3", ShortTone(), encoding).string();
     }},
    {"Wav", [](auto& d) { return ts::MakeWav(d.path(), "a.wav", ShortTone()).string(); }},
    {"Flac",
     [](auto& d) { return ts::MakeSoundFile(d.path(), "a.flac", ShortTone(), ts::SoundFileKind::Flac).string(); }},
    {"OggVorbis",
     [](auto& d) { return ts::MakeSoundFile(d.path(), "a.ogg", ShortTone(), ts::SoundFileKind::OggVorbis).string(); }},
};

void PrintTo(const MediaCase& media, std::ostream* out) { *out << media.name; }

class PlayerRounds : public ::testing::TestWithParam<MediaCase> {
protected:
    ts::TempDir dir_;
    const std::string path_ = GetParam().make(dir_);
};

TEST_P(PlayerRounds, OpenPlayCloseOnTheDeviceKeepsNothing)
{
    const auto device = ForgetfulDevice();
    mci::Player player(nullptr, std::make_unique<mci::MemoryOutputFactory>(device));
    const Growth growth = HeapGrowth(kWarmup, kRounds, [&] {
        const std::int64_t taken = device->TakenSamples();
        player.Open(path_);
        player.Play();
        WaitForSound(*device, taken);
        player.Close();
    });
    EXPECT_LT(growth.bytes, kRounds * kLeakBytesPerRound) << growth.Describe();
}

TEST_P(PlayerRounds, OpenPlayCloseOnThePlayerWindowKeepsNothing)
{
    TApplication application;
    application.SetReporter(
        [](const AnsiString&, const AnsiString& message) { ADD_FAILURE() << "reported: " << message.str(); });
    application.SetComponentClasses(vcl::ProgramClasses());
    application.CreateForm(&mainform);
    TMediaPlayer& player = *mainform->MediaPlayer1;
    const auto device = ForgetfulDevice();
    player.SetOutputs(std::make_unique<mci::MemoryOutputFactory>(device));
    player.FileName = path_;
    const Growth growth = HeapGrowth(kWarmup, kRounds, [&] {
        const std::int64_t taken = device->TakenSamples();
        player.Open();
        player.Play();
        WaitForSound(*device, taken);
        player.Close();
        // Events of the closed file are still queued; they must be taken and dropped, not pile up.
        QApplication::processEvents();
    });
    mainform = nullptr;
    EXPECT_LT(growth.bytes, kRounds * kLeakBytesPerRound) << growth.Describe();
}

INSTANTIATE_TEST_SUITE_P(Media, PlayerRounds, ::testing::ValuesIn(kMedia),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace leak_tests
