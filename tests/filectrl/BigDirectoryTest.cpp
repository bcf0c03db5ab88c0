// A directory of 100,000 entries fills the file list completely and in
// order, and a listing still under way gives way to the next one.

#include "tests/filectrl/Browser.h"
#include "tests/support/ThreadActivity.h"

#include <QAbstractItemModel>
#include <QListView>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace filectrl_tests {
namespace {

// Even and a multiple of 5, so the shares the tests compute come out whole: 80,000 names end in
// mp3 or MP3 and 20,000 in txt.
constexpr int kEntries = 100000;

// The number is padded to six digits, so byte order is also number order: 7 gives "Track
// 000007.mp3". With a three-letter extension a name takes 16 characters, which fits the buffer
// with its terminating zero.
std::string TrackName(int number, const char* extension)
{
    char name[32];
    std::snprintf(name, sizeof name, "Track %06d.%s", number, extension);
    return name;
}

class BigDirectoryTest : public ::testing::Test {
protected:
    // Made once: creating 100,000 files is the slow part.
    static void SetUpTestSuite()
    {
        tree = new TempDir;
        big = tree->path().string() + "/big";
        small = tree->path().string() + "/small";
        MakeDir(big);
        MakeDir(small);
        // Every fifth is no MP3, so the mask has work to do.
        for (int i = 0; i < kEntries; ++i)
            MakeFile(big + "/" + TrackName(i, i % 5 == 4 ? "txt" : (i % 2 ? "MP3" : "mp3")));
        MakeFile(small + "/only.mp3");
    }

    static void TearDownTestSuite()
    {
        delete tree;
        tree = nullptr;
    }

    void SetUp() override
    {
        // Cleared before the form loads, so a report made during loading still counts against the
        // test.
        Reports().clear();
        form = LoadBrowser();
        form->Show();
    }

    static TempDir* tree;
    static std::string big, small;
    std::unique_ptr<Tbrowseform> form;
};

TempDir* BigDirectoryTest::tree = nullptr;
std::string BigDirectoryTest::big;
std::string BigDirectoryTest::small;

TEST_F(BigDirectoryTest, EveryMatchingEntryArrivesInOrder)
{
    form->FileListBox1->SetDirectory(big);
    ASSERT_TRUE(WaitListed(*form));
    const int mp3s = kEntries / 5 * 4;
    ASSERT_EQ(form->FileListBox1->Count(), mp3s);
    EXPECT_EQ(form->FileListBox1->Items(0).str(), TrackName(0, "mp3"));
    EXPECT_EQ(form->FileListBox1->Items(1).str(), TrackName(1, "MP3"));
    EXPECT_EQ(form->FileListBox1->Items(mp3s - 1).str(), TrackName(kEntries - 2, "mp3"));
    for (int i = 1; i < mp3s; i += 997)
        EXPECT_LT(form->FileListBox1->Items(i - 1).str(), form->FileListBox1->Items(i).str());

    form->FileListBox1->SetMask("*.txt");
    ASSERT_TRUE(WaitListed(*form));
    EXPECT_EQ(form->FileListBox1->Count(), kEntries / 5);
    EXPECT_TRUE(Reports().empty());
    // Once the list is in, the lister and its sorters have ended or sleep.
    using namespace std::chrono_literals;
    EXPECT_TRUE(test_support::SettlesAsleep("vcl-", 200ms, 5s));
}

TEST_F(BigDirectoryTest, TheViewSeesAChunkAtATimeAndEveryRowAsItScrolls)
{
    form->FileListBox1->SetDirectory(big);
    ASSERT_TRUE(WaitListed(*form));
    QListView* view = ViewOf(form->FileListBox1);
    int held = form->FileListBox1->Count();
    EXPECT_LT(view->model()->rowCount(), held);
    // The model takes in more rows as the view nears its end, so one scroll is not enough; each
    // turn goes to the new bottom until the row count is complete.
    ASSERT_TRUE(SpinUntil([&] {
        view->scrollToBottom();
        return view->model()->rowCount() == held;
    }));
    // A row the view has not reached yet can still be made current.
    form->FileListBox1->SetDirectory(big);
    ASSERT_TRUE(WaitListed(*form));
    form->FileListBox1->SetItemIndex(held - 1);
    EXPECT_EQ(form->FileListBox1->GetFileName().str(), big + "/" + TrackName(kEntries - 2, "mp3"));
    EXPECT_EQ(form->Edit1->GetText().str(), TrackName(kEntries - 2, "mp3"));
}

TEST_F(BigDirectoryTest, AListingUnderWayGivesWayToTheNextDirectory)
{
    form->DirectoryListBox1->SetDirectory(big);
    form->DirectoryListBox1->SetDirectory(small);
    ASSERT_TRUE(WaitListed(*form));
    // Rows left over from the big listing could still arrive after the wait; this gives them time
    // to show up in the count below.
    Settle();
    ASSERT_EQ(form->FileListBox1->Count(), 1);
    EXPECT_EQ(form->FileListBox1->Items(0).str(), "only.mp3");
    EXPECT_EQ(form->FileListBox1->Directory().str(), small);
}

TEST_F(BigDirectoryTest, TheWindowCanGoWhileAListingIsUnderWay)
{
    form->FileListBox1->SetDirectory(big);
    // Destroys the controls without waiting for the listing. Settle then runs the event loop, so
    // that anything still on its way to them would arrive now.
    form.reset();
    Settle();
    EXPECT_TRUE(Reports().empty());
}

} // namespace
} // namespace filectrl_tests
