// The outputs' module: the real one loads beside the test programs and its
// drivers' errors reach the player as mci::Error; a module that cannot serve
// is a no-output error that names its file and why.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mci/Error.h"
#include "mci/outputs/OutputModule.h"
#include "tests/mci/PlayerHarness.h"
#include "tests/mci/UnservingModules.h"
#include "tests/support/TempDir.h"

namespace {

using namespace mci_test;
namespace ts = test_support;

class Silence final : public mci::PcmSource {
public:
    std::size_t Take(std::span<std::int16_t> out) noexcept override
    {
        std::fill(out.begin(), out.end(), 0);
        return out.size();
    }
    void OutputDrained() noexcept override {}
    void VolumeChanged(double) noexcept override {}
};

const mci::OutputDriver& Driver(std::string_view name)
{
    for (const mci::OutputDriver& driver : mci::LoadedOutputDrivers())
        if (driver.name == name)
            return driver;
    throw std::runtime_error("the module has no driver " + std::string(name));
}

TEST(OutputModule, BesideTheProgramLoadsWithTheDriversInTheirOrder)
{
    std::vector<std::string> names;
    for (const mci::OutputDriver& driver : mci::LoadedOutputDrivers())
        names.emplace_back(driver.name);
    EXPECT_EQ(names, (std::vector<std::string>{"pulse", "sdl"}));
}

// The module holds its own copy of Error: what a driver throws in there must
// still be caught as one here, or the table could not pass over a driver that
// finds no output to the next one.
TEST(OutputModule, ADriversOwnFailureIsCaughtAsAnMciError)
{
    ScopedEnv address("PULSE_SERVER", kNoSoundServer);
    Silence source;
    const auto factory = Driver("pulse").make();
    try {
        factory->Open({44100, 2}, "Silence", source, {});
        FAIL() << "opened a stream with no sound server";
    } catch (const mci::Error& error) {
        EXPECT_EQ(error.Kind(), mci::ErrorKind::NoOutput);
        EXPECT_NE(std::string(error.what()).find("no sound server answers"), std::string::npos) << error.what();
    }
}

TEST(OutputModule, OneThatCannotServeIsNoOutputNamingTheFileAndWhy)
{
    ts::TempDir dir;
    for (const auto& c : UnservingModules(dir, "tolvar_output_drivers")) {
        SCOPED_TRACE(c.what);
        try {
            mci::OutputModule module(c.file);
            ADD_FAILURE() << "loaded";
        } catch (const mci::Error& error) {
            const std::string message = error.what();
            EXPECT_EQ(error.Kind(), mci::ErrorKind::NoOutput);
            EXPECT_EQ(message.rfind("No audio output available", 0), 0u) << message;
            EXPECT_NE(message.find(c.file.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
    }
}

} // namespace
