// A file that goes, shrinks or is replaced after the list showed it, or while
// it plays. Each ends in one report naming the file and what became of it,
// with the player in a mode its buttons show, and the program goes on.

#include "ProgramUnderFault.h"

#include "tests/support/Fixtures.h"

#include <fstream>

namespace faults {
namespace {

void WriteText(const fs::path& path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "These are notes, not music.\n";
}

struct Change {
    const char* what;
    std::function<void(const fs::path&)> apply;
    const char* reported; // the words that say what is wrong
};

TEST_F(ProgramUnderFault, AFileChangedBetweenTheListingAndTheDoubleClickIsReported)
{
    const Change changes[] = {
        {"deleted", [](const fs::path& p) { fs::remove(p); }, "does not exist"},
        {"replaced by a text file", [](const fs::path& p) { WriteText(p); }, "not an audio file"},
        {"replaced by a folder",
         [](const fs::path& p) {
             fs::remove(p);
             fs::create_directory(p);
         },
         "folder"},
        {"truncated to nothing", [](const fs::path& p) { fs::resize_file(p, 0); }, "empty"},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        reports_.clear();
        fs::path song = Mp3("song.mp3");
        Browse(Dir());
        ASSERT_GE(RowOf("song.mp3"), 0);
        change.apply(song);

        DoubleClick("song.mp3");
        EXPECT_TRUE(OnlyReportSays(song.string(), change.reported));
        EXPECT_EQ(Player().FileName.str(), song.string());
        EXPECT_EQ(Player().Mode(), mpNotReady);
        EXPECT_TRUE(ButtonsFollowTheMode());
        fs::remove_all(song);
    }
    ExpectStillPlays();
}

// The player is at work on the file, a few tenths of a second in, when it changes.
class WhilePlaying : public ProgramUnderFault {
protected:
    // `wave`: the file holds WAV rather than MP3, for the other decoder (the
    // device is chosen from the bytes, the list picks by name).
    fs::path StartPlaying(double seconds, bool wave = false)
    {
        test_support::ToneShape tone;
        tone.seconds = seconds;
        fs::path song = wave ? test_support::MakeWav(Dir(), "song.mp3", tone) : Mp3("song.mp3", seconds);
        Browse(Dir());
        UseMemoryOutput(1.0);
        DoubleClick("song.mp3");
        Press(btPlay);
        EXPECT_EQ(Player().Mode(), mpPlaying) << ::testing::PrintToString(reports_);
        EXPECT_TRUE(SpinUntil([&] { return Player().Position() > 200; }));
        return song;
    }
};

TEST_F(WhilePlaying, AFileCutShortIsReportedWhenPlaybackReachesTheCut)
{
    const Change changes[] = {
        {"truncated", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2); }, "changed"},
        {"overwritten with text", [](const fs::path& p) { WriteText(p); }, "changed"},
    };
    for (const Change& change : changes)
        for (bool wave : {false, true}) {
            SCOPED_TRACE(std::string(change.what) + (wave ? ", WAV" : ", MP3"));
            reports_.clear();
            // Half of it lies beyond what the player decodes ahead.
            fs::path song = StartPlaying(6, wave);
            change.apply(song);

            ASSERT_TRUE(SpinUntil([&] { return !reports_.empty(); }, 8s)) << "playback ended without a word";
            std::string report = OnlyReport();
            // The file's name leads, and only once: the decoder's cause names none.
            EXPECT_EQ(report.rfind(song.string() + ": ", 0), 0u) << report;
            EXPECT_EQ(report.find(song.string(), 1), std::string::npos) << report;
            EXPECT_NE(report.find(change.reported), std::string::npos) << report;
            EXPECT_EQ(Player().Mode(), mpStopped);
            EXPECT_LE(Player().Position(), Player().Length());
            EXPECT_TRUE(ButtonsFollowTheMode());
            fs::remove(song);
        }
    ExpectStillPlays();
}

// The name goes, or names another file, but what plays is the file the
// player opened: it plays on to its end, and only the next load sees the change.
TEST_F(WhilePlaying, AFileDeletedOrRenamedOverPlaysOnToItsEnd)
{
    const Change changes[] = {
        {"deleted", [](const fs::path& p) { fs::remove(p); }, "does not exist"},
        {"replaced by renaming a text file over it",
         [](const fs::path& p) {
             fs::path notes = p.parent_path() / "notes.txt";
             WriteText(notes);
             fs::rename(notes, p);
         },
         "not an audio file"},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        reports_.clear();
        fs::path song = StartPlaying(1.5);
        std::int64_t length = Player().Length();
        change.apply(song);

        ASSERT_TRUE(SpinUntil([&] { return Player().Mode() == mpStopped; }, 8s)) << "playback never ended";
        EXPECT_TRUE(reports_.empty()) << ::testing::PrintToString(reports_);
        EXPECT_EQ(Player().Position(), Player().Length());
        EXPECT_NEAR(static_cast<double>(Player().Length()), static_cast<double>(length), 50.0);
        EXPECT_TRUE(ButtonsFollowTheMode());

        DoubleClick("song.mp3"); // the row the list still shows
        EXPECT_TRUE(OnlyReportSays(song.string(), change.reported));
        EXPECT_EQ(Player().Mode(), mpNotReady);
        fs::remove(song);
    }
    ExpectStillPlays();
}

} // namespace
} // namespace faults
