#include "ProgramUnderFault.h"

#include "tests/support/Fixtures.h"
#include "tests/support/ListDriving.h"
#include "vcl/mplayer/internal/MPButtonBar.h"

#include <QTest>

namespace faults {

void ProgramUnderFault::SetUp()
{
    previousDirectory_ = fs::current_path();
    // The directory changes before the windows are built and is put back only after they are gone,
    // so they live entirely inside the fresh one.
    fs::current_path(Dir());
    windows_ = std::make_unique<test_support::ProgramWindows>(reports_);
    UseMemoryOutput(0.0);
    WaitForLists();
}

void ProgramUnderFault::TearDown()
{
    windows_.reset();
    fs::current_path(previousDirectory_);
}

void ProgramUnderFault::UseMemoryOutput(double speed)
{
    device_ = std::make_shared<mci::MemoryDevice>(mci::MemoryDevice::Options{.speed = speed});
    Player().SetOutputs(std::make_unique<mci::MemoryOutputFactory>(device_));
}

fs::path ProgramUnderFault::Mp3(const std::string& name, double seconds, const fs::path& directory)
{
    return test_support::MakeMp3(directory.empty() ? Dir() : directory, name, {.seconds = seconds});
}

void ProgramUnderFault::Browse(const fs::path& directory)
{
    mainform->DirectoryListBox1->SetDirectory(directory.string());
    WaitForLists();
}

void ProgramUnderFault::WaitForLists()
{
    ASSERT_TRUE(test_support::WaitForLists(*mainform->DirectoryListBox1, FileList()));
}

int ProgramUnderFault::RowOf(const std::string& entry) const { return test_support::RowOf(FileList(), entry); }

void ProgramUnderFault::DoubleClick(const std::string& entry)
{
    int row = RowOf(entry);
    // A fatal failure leaves only this function; a caller that must stop too wraps the call in
    // ASSERT_NO_FATAL_FAILURE, as ExpectStillPlays does.
    ASSERT_GE(row, 0) << "the file list shows no " << entry;
    test_support::DoubleClickRow(FileList(), row);
}

void ProgramUnderFault::Press(TMPBtnType button)
{
    auto* bar = dynamic_cast<vcl::MPButtonBar*>(Player().Widget());
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->ButtonRect(button).center());
}

testing::AssertionResult ProgramUnderFault::WaitForSound(std::size_t since)
{
    const test_support::ToneShape tone;
    std::size_t taken = 0;
    const auto heard = [&] {
        const std::vector<std::int16_t> pcm = device_->Captured();
        taken = pcm.size();
        // The size test comes first because a subspan past the end is undefined: with since at
        // 8000 and 6000 samples taken, the tone is not looked for yet.
        return taken > since && test_support::HoldsTone(std::span(pcm).subspan(since), tone);
    };
    const auto seen = [&] {
        return std::to_string(taken) + " samples taken, " + std::to_string(since) + " before; no tone";
    };
    return SpinUntil({.done = heard, .seen = seen});
}

testing::AssertionResult ProgramUnderFault::WaitForReport()
{
    return SpinUntil([&] { return !reports_.empty(); });
}

std::string ProgramUnderFault::OnlyReport() const
{
    // A non-fatal check, so the caller runs on with an empty string when nothing was reported.
    EXPECT_EQ(reports_.size(), 1u) << ::testing::PrintToString(reports_);
    return reports_.empty() ? std::string() : reports_.front();
}

testing::AssertionResult ProgramUnderFault::OnlyReportSays(const std::string& about, const std::string& says) const
{
    if (reports_.size() != 1)
        return testing::AssertionFailure() << "not one report: " << ::testing::PrintToString(reports_);
    const std::string& report = reports_.front();
    if (report.find(about) == std::string::npos)
        return testing::AssertionFailure() << "names no " << about << ": " << report;
    if (report.find(says) == std::string::npos)
        return testing::AssertionFailure() << "does not say " << says << ": " << report;
    return testing::AssertionSuccess();
}

namespace {

// What the player window offers in each mode, as a user finds it: its form
// enables all five of its buttons, and each mode leaves on those that do something.
TButtonSet ButtonsOf(TMPModes mode)
{
    switch (mode) {
    case mpStopped: return ButtonBit(btPlay) | ButtonBit(btNext) | ButtonBit(btPrev);
    case mpPlaying: return ButtonBit(btPause) | ButtonBit(btStop) | ButtonBit(btNext) | ButtonBit(btPrev);
    case mpPaused:
        return ButtonBit(btPlay) | ButtonBit(btPause) | ButtonBit(btStop) | ButtonBit(btNext) | ButtonBit(btPrev);
    default: return 0;
    }
}

} // namespace

bool ProgramUnderFault::ButtonsFollowTheMode()
{
    auto* bar = dynamic_cast<vcl::MPButtonBar*>(Player().Widget());
    return bar && SpinUntil([&] { return bar->Enabled() == ButtonsOf(Player().Mode()); }, 1s);
}

void ProgramUnderFault::ExpectStillPlays(const fs::path& directory)
{
    const fs::path where = directory.empty() ? Dir() : directory;
    Mp3("good.mp3", 0.5, where);
    Browse(where);
    // Counted here so that earlier reports, which a caller may have left in place, do not fail the
    // check at the end.
    std::size_t reportsBefore = reports_.size();
    UseMemoryOutput(0.0);
    ASSERT_NO_FATAL_FAILURE(DoubleClick("good.mp3"));
    ASSERT_EQ(Player().Mode(), mpStopped) << ::testing::PrintToString(reports_);
    EXPECT_EQ(Player().FileName.str(), (where / "good.mp3").string());
    Press(btPlay);
    EXPECT_TRUE(WaitForSound()) << "good.mp3 never reached the output";
    EXPECT_EQ(reports_.size(), reportsBefore) << ::testing::PrintToString(reports_);
}

} // namespace faults
