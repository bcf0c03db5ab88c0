// TOLVAR_AUDIO_OUTPUT against real outputs: a private sound server of each
// kind (SoundServerFixture.h) and SDL's disk driver, either of which a case
// can make unusable. Named, only that output is tried and its own failure is
// told; a name of no output is told with the names it takes; empty, the
// table is walked. A file that played to its end without SDL writing its
// disk file played on the server.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/mci/PlayerHarness.h"
#include "tests/mci/SoundServerFixture.h"
#include "tests/support/Fixtures.h"

namespace {

using namespace mci_test;
namespace ts = test_support;

enum class Heard { OnTheServer, ThroughSdl, Nowhere };

struct Case {
    const char* what;
    const char* setting;
    bool server_answers;
    bool sdl_works;
    Heard heard;
    std::vector<std::string> told; // in the NoOutput report, where nothing was heard
};

class OutputChoice : public SoundServer {};

TEST_P(OutputChoice, FollowsTheVariable)
{
    const auto only = [](const std::string& name) {
        return "Only the " + name + " output was tried, as TOLVAR_AUDIO_OUTPUT asks";
    };
    const Case cases[] = {
        {"pulse", "pulse", true, true, Heard::OnTheServer, {}},
        {"pulse with no server", "pulse", false, true, Heard::Nowhere, {"no sound server answers", only("pulse")}},
        {"sdl beside a server", "sdl", true, true, Heard::ThroughSdl, {}},
        {"sdl with no driver", "sdl", true, false, Heard::Nowhere, {"no-such-driver", only("sdl")}},
        {"a name of no output",
         "alsa",
         true,
         true,
         Heard::Nowhere,
         {"TOLVAR_AUDIO_OUTPUT is set to \"alsa\"", "Set it to \"pulse\" or \"sdl\""}},
        {"a name of no output, nothing else usable",
         "Pulse",
         false,
         false,
         Heard::Nowhere,
         {"is set to \"Pulse\", which names no sound output"}},
        {"empty", "", true, true, Heard::OnTheServer, {}},
        {"empty with no server", "", false, true, Heard::ThroughSdl, {}},
    };
    const auto mp3 = ts::MakeMp3(dir_.path(), "tone.mp3", {440.0, 0.3, 44100, 2, 0.5});
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto sdl_file = dir_ / ("sdl-" + std::to_string(++run) + ".raw");
        ScopedEnv setting("TOLVAR_AUDIO_OUTPUT", c.setting);
        ScopedEnv address("PULSE_SERVER", c.server_answers ? server_.address() : kNoSoundServer);
        ScopedEnv driver("SDL_AUDIODRIVER", c.sdl_works ? "disk" : "no-such-driver");
        ScopedEnv file("SDL_DISKAUDIOFILE", sdl_file.string());
        RecordingSink events;
        mci::Player player(&events);
        player.Open(mp3.string());
        player.Play();
        const auto event = events.Next();
        ASSERT_TRUE(event) << "nothing reported";
        if (c.heard == Heard::Nowhere) {
            EXPECT_STREQ(EventName(event->event), EventName(mci::Event::NoOutput)) << event->message;
            for (const std::string& words : c.told)
                EXPECT_NE(event->message.find(words), std::string::npos) << event->message;
        } else {
            EXPECT_STREQ(EventName(event->event), EventName(mci::Event::EndOfMedia)) << event->message;
        }
        EXPECT_EQ(std::filesystem::exists(sdl_file), c.heard == Heard::ThroughSdl) << "whether SDL wrote its disk file";
    }
}

TOLVAR_ON_EVERY_SOUND_SERVER(OutputChoice);

} // namespace
