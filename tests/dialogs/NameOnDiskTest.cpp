// The bytes on disk behind a path as Qt shows it: a table of folders and
// files, some named in bytes that are not UTF-8, and the shown path each
// maps back to.

#include "tests/support/TempDir.h"
#include "vcl/dialogs/internal/NameOnDisk.h"
#include "vcl/system/Exception.h"

#include <QFile>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Makes each entry under `root`: a name ending in '/' is a folder.
void Make(const fs::path& root, const std::vector<std::string>& entries)
{
    // Entries are made in the order given, so a folder has to stand before the files in it:
    // opening "d\xe9mo/x.mp3" for writing does not create "d\xe9mo/". An entry must not be empty,
    // since back() needs a character.
    for (const std::string& entry : entries) {
        if (entry.back() == '/')
            fs::create_directories(root / entry);
        else
            std::ofstream(root / entry) << "x";
    }
}

// Decoding is lossy for bytes that are not UTF-8: "caf\xe9.mp3" and "caf\xe8.mp3" both come out as
// "caf", U+FFFD, ".mp3".
QString Shown(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }

const std::string kReplacement = "\xef\xbf\xbd"; // U+FFFD as UTF-8

} // namespace

TEST(NameOnDisk, MapsWhatTheDialogShowsBackToTheBytesOnDisk)
{
    struct Case {
        const char* what;
        std::vector<std::string> entries;
        std::string shown; // as bytes, decoded as Qt decodes them
        std::string expected;
    };
    // One matching entry on disk gives its raw bytes back. With no match the shown text itself is
    // encoded, so "gone\xe9.mp3" returns with the three bytes of U+FFFD where \xe9 was.
    const Case cases[] = {
        {"a name in UTF-8", {"t\xc3\xa9l\xc3\xa9.mp3"}, "t\xc3\xa9l\xc3\xa9.mp3", "t\xc3\xa9l\xc3\xa9.mp3"},
        {"a Latin-1 name", {"caf\xe9.mp3"}, "caf\xe9.mp3", "caf\xe9.mp3"},
        {"bytes that are never UTF-8", {"\xff\xfe.mp3"}, "\xff\xfe.mp3", "\xff\xfe.mp3"},
        {"a Latin-1 folder on the way", {"d\xe9mo/", "d\xe9mo/x.mp3"}, "d\xe9mo/x.mp3", "d\xe9mo/x.mp3"},
        {"Latin-1 folders and file",
         {"a\xe9/b\xe8/", "a\xe9/b\xe8/c\xe0.mp3"},
         "a\xe9/b\xe8/c\xe0.mp3",
         "a\xe9/b\xe8/c\xe0.mp3"},
        {"a replacement character that is the real name",
         {"caf" + kReplacement + ".mp3"},
         "caf" + kReplacement + ".mp3",
         "caf" + kReplacement + ".mp3"},
        {"a name other entries only resemble",
         {"caf\xe9.wav", "cafe.mp3"},
         "caf\xe9.mp3",
         "caf" + kReplacement + ".mp3"},
        {"nothing of that name", {}, "gone\xe9.mp3", "gone" + kReplacement + ".mp3"},
        {"a folder that is not there", {}, "gone\xe9/x.mp3", "gone" + kReplacement + "/x.mp3"},
    };
    for (const Case& c : cases) {
        // A new directory for each case keeps the files of one from matching the shown name of
        // another.
        test_support::TempDir dir;
        Make(dir.path(), c.entries);
        const std::string root = dir.path().string() + "/";
        EXPECT_EQ(vcl::NameOnDisk(Shown(root + c.shown)), root + c.expected) << c.what;
    }
    // The root has no name to look up in a parent folder and comes back unchanged.
    EXPECT_EQ(vcl::NameOnDisk("/"), "/");
}

TEST(NameOnDisk, SeveralEntriesThatShowAlikeAreReportedNeverGuessed)
{
    struct Case {
        const char* what;
        std::vector<std::string> entries;
        std::string shown;
        std::string folder; // under the temporary directory, where the likeness is
    };
    // The likeness may lie at any level of the path. For "d\xe9/x.mp3" the two folders clash in
    // the temporary directory itself, hence the empty folder; for "d\xe9/\xe0.mp3" the files clash
    // one level down, in "d\xe9".
    const Case cases[] = {
        {"two Latin-1 files", {"caf\xe9.mp3", "caf\xe8.mp3"}, "caf\xe9.mp3", ""},
        {"a raw byte and a real replacement character",
         {"caf\xe9.mp3", "caf" + kReplacement + ".mp3"},
         "caf\xe9.mp3",
         ""},
        {"two folders on the way", {"d\xe9/", "d\xe8/", "d\xe9/x.mp3"}, "d\xe9/x.mp3", ""},
        {"two files in a Latin-1 folder", {"d\xe9/", "d\xe9/\xe0.mp3", "d\xe9/\xe1.mp3"}, "d\xe9/\xe0.mp3", "d\xe9"},
    };
    for (const Case& c : cases) {
        test_support::TempDir dir;
        Make(dir.path(), c.entries);
        const QString shown = Shown(dir.path().string() + "/" + c.shown);
        try {
            vcl::NameOnDisk(shown);
            // Reached only if the call returned a path instead of throwing; the remaining cases
            // still run.
            ADD_FAILURE() << c.what << ": one of the files was taken";
        } catch (const Exception& error) {
            const std::string message = error.Message.str();
            EXPECT_NE(message.find(shown.toStdString()), std::string::npos) << c.what << ": " << message;
            // Joining an empty name to a path would add a trailing slash, and the quoted folder
            // looked for below would then not match.
            const std::string folder = c.folder.empty() ? dir.path().string() : (dir / c.folder).string();
            EXPECT_NE(message.find("\"" + folder + "\""), std::string::npos) << c.what << ": " << message;
            // The wording is "2 files" even in the case where the two entries are folders.
            EXPECT_NE(message.find("2 files"), std::string::npos) << c.what << ": " << message;
        }
    }
}
