// File names that trip up code which decodes, splits or quotes them: bytes
// that are not UTF-8, a newline, a backslash (the caption's separator),
// quotes. Each lists as itself, loads on a double-click and plays.

#include "ProgramUnderFault.h"

#include "tests/support/Fixtures.h"
#include "tests/support/Tone.h"

namespace faults {
namespace {

TEST_F(ProgramUnderFault, AnyFileNameListsLoadsAndPlays)
{
    const std::string names[] = {
        "caf\xe9 latin-1.mp3", // not valid UTF-8
        "\xff\xfe\x80.mp3",    // no character at all
        "first line\nsecond line.mp3",
        "back\\slash.mp3",
        "double \"quoted\".mp3",
        "it's single.mp3",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(::testing::PrintToString(name));
        fs::path song = Mp3(name, 0.5);
        Browse(Dir());
        ASSERT_GE(RowOf(name), 0) << "not listed as itself";

        UseMemoryOutput(0.0);
        DoubleClick(name);
        EXPECT_TRUE(reports_.empty()) << ::testing::PrintToString(reports_);
        EXPECT_EQ(Player().FileName.str(), song.string());
        EXPECT_EQ(mainform->Edit1->GetText().str(), name);
        EXPECT_EQ(mainform->GetText().str(), mainform->Label1->GetText().str() + "\\" + name);
        ASSERT_EQ(Player().Mode(), mpStopped);

        Press(btPlay);
        ASSERT_TRUE(SpinUntil([&] { return Player().Mode() == mpStopped; })) << "never played to the end";
        std::vector<std::int16_t> pcm = device_->Captured();
        ASSERT_GT(pcm.size(), 44100u / 2) << "too little reached the output";
        test_support::ToneShape tone;
        EXPECT_GT(test_support::ToneLevel(pcm, 2, 0, 44100, tone.ChannelFrequency(0)), tone.amplitude / 2)
            << "what reached the output is not the tone";
        EXPECT_TRUE(reports_.empty()) << ::testing::PrintToString(reports_);
        fs::remove(song);
    }
}

} // namespace
} // namespace faults
