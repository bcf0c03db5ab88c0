#pragma once
// A Player in front of a real sound server of the test's own: a private
// PulseAudio daemon, or a private PipeWire with its pulse server, each with
// one null sink whose monitor a test can record. The fixture is
// parameterised by the server's kind; a test suite of it runs once per kind,
// each test's name ending in the server's name:
//
//     class MyTests : public SoundServer {};
//     TEST_P(MyTests, Something) { ... server_ ... player_ ... }
//     TOLVAR_ON_EVERY_SOUND_SERVER(MyTests);
//
// gives MyTests.Something/PulseAudio and MyTests.Something/PipeWire.

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

#include "tests/mci/PlayerHarness.h"
#include "tests/support/SoundServer.h"
#include "tests/support/TempDir.h"

namespace test_support {
inline void PrintTo(ServerKind kind, std::ostream* out) { *out << ServerName(kind); }
} // namespace test_support

namespace mci_test {

class SoundServer : public ::testing::TestWithParam<test_support::ServerKind> {
public:
    using Samples = std::vector<std::int16_t>;

    // The kinds every suite of this fixture runs on, and the names they give its tests.
    static std::vector<test_support::ServerKind> Kinds()
    {
        return {test_support::ServerKind::PulseAudio, test_support::ServerKind::PipeWire};
    }
    static std::string KindName(const ::testing::TestParamInfo<test_support::ServerKind>& info)
    {
        return test_support::ServerName(info.param);
    }

protected:
    // A server that cannot be started fails the test; only one whose
    // programs are not installed at all is skipped, and that loudly, as the
    // suite then tests less than it should (scripts/install-deps.sh installs them).
    void SetUp() override
    {
        const auto missing = test_support::MissingPrograms(GetParam());
        if (!missing.empty()) {
            std::string names;
            for (const auto& program : missing)
                names += (names.empty() ? "" : ", ") + program;
            const std::string banner = std::string(72, '!');
            std::fprintf(stderr, "%s\n!!! NOT TESTED ON %s: %s not installed; run scripts/install-deps.sh\n%s\n",
                         banner.c_str(), test_support::ServerName(GetParam()), names.c_str(), banner.c_str());
            GTEST_SKIP() << "!!! NOT TESTED ON " << test_support::ServerName(GetParam()) << ": " << names
                         << " not installed (run scripts/install-deps.sh) !!!";
        }
        ASSERT_TRUE(server_.Start()) << "the private " << test_support::ServerName(GetParam())
                                     << " server did not start:\n"
                                     << server_.Log();
    }

    // The stretches of sound in a recording, silence between them left out.
    static std::vector<Samples> Spans(const Samples& recorded)
    {
        constexpr std::size_t kGap = 2 * 4410; // 100 ms of stereo silence ends a stretch
        std::vector<Samples> spans;
        std::size_t quiet = kGap;
        for (std::size_t i = 0; i < recorded.size(); ++i) {
            if (recorded[i] == 0) {
                ++quiet;
                continue;
            }
            if (quiet >= kGap)
                spans.emplace_back();
            else
                spans.back().insert(spans.back().end(), recorded.begin() + static_cast<long>(i - quiet),
                                    recorded.begin() + static_cast<long>(i));
            spans.back().push_back(recorded[i]);
            quiet = 0;
        }
        return spans;
    }

    static Samples WithoutLeadingSilence(const Samples& samples)
    {
        const auto first = std::find_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; });
        return {first - (first - samples.begin()) % 2, samples.end()};
    }

    void WaitForStreams(const std::vector<std::string>& expected)
    {
        EXPECT_TRUE(WaitUntil([&] { return server_.Streams() == expected; }, 5s))
            << "streams on the " << test_support::ServerName(GetParam())
            << " server: " << ::testing::PrintToString(server_.Streams()) << ", expected "
            << ::testing::PrintToString(expected);
    }

    test_support::TempDir dir_;
    test_support::PrivateSoundServer server_{dir_ / "server", {GetParam()}};
    ScopedEnv address_{"PULSE_SERVER", server_.address()};
    // Were SDL chosen, its sound would go to this file instead.
    ScopedEnv driver_{"SDL_AUDIODRIVER", "disk"};
    ScopedEnv file_{"SDL_DISKAUDIOFILE", (dir_ / "sdl.raw").string()};
    RecordingSink events_;
    mci::Player player_{&events_};
};

} // namespace mci_test

// Runs every TEST_P of FIXTURE (SoundServer or a class derived from it) once
// per sound server: FIXTURE.Test/PulseAudio, FIXTURE.Test/PipeWire.
#define TOLVAR_ON_EVERY_SOUND_SERVER(FIXTURE)                                                                          \
    INSTANTIATE_TEST_SUITE_P(, FIXTURE, ::testing::ValuesIn(::mci_test::SoundServer::Kinds()),                         \
                             ::mci_test::SoundServer::KindName)
