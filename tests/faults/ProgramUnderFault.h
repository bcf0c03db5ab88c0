#pragma once
// The program's three windows built as the entry routine builds them, in a
// fresh directory that is the process's current directory, playing into a
// memory device, with every report of the default handling captured. The
// test then breaks something under the program and works it like a user:
// double-clicks in the file list, presses the player's buttons. Every wait
// is bounded.

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "mci/testing/MemoryOutput.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/ProgramWindows.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace faults {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::SpinUntil;

class ProgramUnderFault : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sends the player's sound to a fresh memory device: in real time at
    // `speed` 1, as fast as it comes at 0.
    void UseMemoryOutput(double speed);

    // An MP3 of a tone, `seconds` long, encoded into `directory` (the fixture's by default).
    fs::path Mp3(const std::string& name, double seconds = 1.0, const fs::path& directory = {});

    // Opens `directory` in the directory list, as a double-click on it would,
    // and waits until both lists have listed it.
    void Browse(const fs::path& directory);
    void WaitForLists();
    // The file list's row showing `entry`, -1 when it shows none.
    int RowOf(const std::string& entry) const;
    // A double-click on the file list's row showing `entry`, with the mouse.
    void DoubleClick(const std::string& entry);
    // A click on one of the player's buttons, with the mouse.
    void Press(TMPBtnType button);

    // Waits until what the device took after its first `since` samples
    // holds the fixtures' tone: a count of samples would pass on silence.
    testing::AssertionResult WaitForSound(std::size_t since = 0);
    // Waits for the first report.
    testing::AssertionResult WaitForReport();
    // The one report there must be; fails the test when there is not exactly one.
    std::string OnlyReport() const;
    // Whether there is one report, and it names `about` and says `says`.
    testing::AssertionResult OnlyReportSays(const std::string& about, const std::string& says) const;
    // Whether the buttons enabled are those the player's mode allows; waits
    // a little for events still on their way.
    bool ButtonsFollowTheMode();
    // The program goes on: a fresh MP3 in `directory` (the fixture's by
    // default) double-click-loads and plays to the device.
    void ExpectStillPlays(const fs::path& directory = {});

    fs::path Dir() const { return directory_.path(); }
    TMediaPlayer& Player() const { return *mainform->MediaPlayer1; }
    TFileListBox& FileList() const { return *mainform->FileListBox1; }

    test_support::TempDir directory_;
    fs::path previousDirectory_;
    std::unique_ptr<test_support::ProgramWindows> windows_;
    std::shared_ptr<mci::MemoryDevice> device_;
    std::vector<std::string> reports_;
};

} // namespace faults
