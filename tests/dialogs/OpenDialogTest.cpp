// The file-open dialog answered as a person would, by typing a name into its
// file-name box or double-clicking an entry of its list: the file it confirms is the file on disk, bytes and all,
// also where Qt can show the name only lossily; a name several files show
// alike is reported, and Escape cancels.

#include "tests/support/FileDialogAnswer.h"
#include "tests/support/TempDir.h"
#include "vcl/dialogs/TOpenDialog.h"
#include "vcl/system/Exception.h"

#include <QFile>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using test_support::FileDialogAnswer;

namespace {

namespace fs = std::filesystem;

QString Shown(const fs::path& path) { return QFile::decodeName(QByteArray::fromStdString(path.string())); }

} // namespace

TEST(OpenDialog, ConfirmsTheFileOnDiskForWhatWasTyped)
{
    struct Case {
        const char* what;
        std::vector<std::string> files; // a name with a '/' is made in its folder
        std::string chosen;
    };
    const Case cases[] = {
        {"a name in UTF-8", {"t\xc3\xa9l\xc3\xa9.mp3"}, "t\xc3\xa9l\xc3\xa9.mp3"},
        {"a Latin-1 name", {"caf\xe9.mp3"}, "caf\xe9.mp3"},
        {"bytes that are never UTF-8", {"\xff\xfe tone.mp3", "other.mp3"}, "\xff\xfe tone.mp3"},
        {"in a Latin-1 folder", {"d\xe9mo/x.mp3"}, "d\xe9mo/x.mp3"},
    };
    for (const Case& c : cases) {
        test_support::TempDir dir;
        for (const std::string& file : c.files) {
            fs::create_directories((dir / file).parent_path());
            std::ofstream(dir / file) << "not audio; the dialog does not look inside";
        }
        TOpenDialog dialog(nullptr);
        FileDialogAnswer answer(Shown(dir / c.chosen));
        EXPECT_TRUE(dialog.Execute()) << c.what;
        EXPECT_TRUE(answer.Result()) << c.what;
        EXPECT_EQ(dialog.GetFileName().str(), (dir / c.chosen).string()) << c.what;
    }
}

// Qt's own dialog lists no entry whose name is not UTF-8 (it cannot find the
// file under the decoded name), so only a name it lists can be double-clicked;
// that one still loads, beside such entries.
TEST(OpenDialog, ADoubleClickedEntryIsTheFileOnDisk)
{
    test_support::TempDir dir;
    for (const char* name : {"caf\xe9.mp3", "\xff\xfe tone.mp3", "plain.mp3"})
        std::ofstream(dir / name) << "x";
    TOpenDialog dialog(nullptr);
    FileDialogAnswer answer(Shown(dir.path()), "plain.mp3");
    EXPECT_TRUE(dialog.Execute());
    EXPECT_TRUE(answer.Result());
    EXPECT_EQ(dialog.GetFileName().str(), (dir / "plain.mp3").string());
}

TEST(OpenDialog, ANameSeveralFilesShowAlikeIsReportedNotGuessed)
{
    test_support::TempDir dir;
    for (const char* name : {"caf\xe9.mp3", "caf\xe8.mp3"})
        std::ofstream(dir / name) << "x";
    TOpenDialog dialog(nullptr);
    FileDialogAnswer answer(Shown(dir / "caf\xe9.mp3"));
    try {
        dialog.Execute();
        ADD_FAILURE() << "one of the two files was taken: " << dialog.GetFileName().str();
    } catch (const Exception& error) {
        EXPECT_NE(error.Message.str().find("Cannot tell which file"), std::string::npos) << error.Message.str();
        EXPECT_NE(error.Message.str().find(dir.path().string()), std::string::npos) << error.Message.str();
    }
    EXPECT_TRUE(answer.Result());
    EXPECT_EQ(dialog.GetFileName().str(), "");
}

TEST(OpenDialog, EscapeCancelsAndKeepsTheLastFile)
{
    test_support::TempDir dir;
    std::ofstream(dir / "a.mp3") << "x";
    TOpenDialog dialog(nullptr);
    {
        FileDialogAnswer answer(Shown(dir / "a.mp3"));
        ASSERT_TRUE(dialog.Execute());
        ASSERT_TRUE(answer.Result());
    }
    FileDialogAnswer answer;
    EXPECT_FALSE(dialog.Execute());
    EXPECT_TRUE(answer.Result());
    EXPECT_EQ(dialog.GetFileName().str(), (dir / "a.mp3").string());
}
