// Listing a directory of 100,000 entries into the file list, against a bare
// readdir and mask loop over the same directory, and the longest time the
// GUI thread went without running its events meanwhile.
//
//   bin/filectrl_bench [entries]

#include "vcl/filectrl/filesystem/FileMask.h"
#include "vcl/filectrl/TFileListBox.h"
#include "vcl/forms/TApplication.h"
#include "vcl/forms/TCustomForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// An odd count, so that Median's middle element is a measured value with as many runs below it as
// above.
constexpr int kRuns = 5;
// This limit and the next only choose between "ok" and "OVER" in the printed lines; the exit
// status does not depend on them.
constexpr double kRatioLimit = 2.0;
constexpr double kBlockLimitMs = 50.0;
constexpr const char* kMask = "*.MP3";

class Tbenchform : public TForm {
public:
    explicit Tbenchform(TComponent* Owner) : TForm(Owner) {}
    const vcl::FormClass& FormClass() const override
    {
        // Static, because the caller gets a reference that must outlive the call.
        static const vcl::FormClass published("Tbenchform");
        return published;
    }
};

double Ms(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// Takes a copy, so the sort leaves the caller's order alone. Needs at least one value; with five,
// index 2 is returned.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Every fifth entry is no MP3, so the mask has work to do; cases mixed.
std::string MakeDirectory(int entries)
{
    std::string directory = (std::filesystem::temp_directory_path() / "filectrl-bench-XXXXXX").string();
    // mkdtemp writes the unique name over the XXXXXX in place, so the string holds the real path
    // from here on.
    if (!mkdtemp(directory.data())) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    for (int i = 0; i < entries; ++i) {
        char name[48];
        // The slash joins the name to the directory. Entry 3 becomes "/Track 000003.MP3", entry 4
        // "/Track 000004.txt" and entry 6 "/Track 000006.mp3".
        std::snprintf(name, sizeof name, "/Track %06d.%s", i, i % 5 == 4 ? "txt" : (i % 2 ? "MP3" : "mp3"));
        int fd = open((directory + name).c_str(), O_WRONLY | O_CREAT, 0644);
        if (fd < 0) {
            std::perror("open");
            std::exit(1);
        }
        close(fd);
    }
    return directory;
}

// The least any listing must do: read every name and match it.
double BareListing(const std::string& directory, int& matched)
{
    // Built before the clock starts, so that preparing the mask is not charged to the bare loop.
    vcl::FileMask mask(kMask);
    auto start = Clock::now();
    DIR* dir = opendir(directory.c_str());
    matched = 0;
    // The type comes with the directory entry, so no stat call is needed; it also keeps "." and
    // ".." out of the count.
    while (const dirent* entry = readdir(dir))
        if (entry->d_type == DT_REG && mask.Matches(entry->d_name))
            ++matched;
    closedir(dir);
    return Ms(Clock::now() - start);
}

struct ControlRun {
    double ms = 0;
    double longestBlockMs = 0;
    int count = 0;
};

// From the call that opens the directory until the model holds every entry,
// with a 5 ms timer noting the longest gap between its ticks.
ControlRun ControlListing(TFileListBox& list, const std::string& directory, const std::string& elsewhere)
{
    // Moves the list to another directory and waits for that listing to end, so that the timed
    // call below is a real change and none of this work falls into its time.
    list.SetDirectory(elsewhere);
    while (list.Listing())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);

    ControlRun run;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setInterval(5);
    // Captures locals by reference, which holds because the ticker dies with this function.
    // Nanoseconds over 1e6 give milliseconds.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        run.longestBlockMs = std::max(run.longestBlockMs, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });
    ticker.start();
    sinceTick.start();
    // Lets a few ticks pass so that the timer runs steadily, then drops the gaps seen so far. The
    // ticker also keeps bringing events, without which WaitForMoreEvents could sleep beyond the 30
    // ms.
    for (auto settle = Clock::now(); Clock::now() - settle < std::chrono::milliseconds(30);)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    run.longestBlockMs = 0;

    auto start = Clock::now();
    list.SetDirectory(directory);
    while (list.Listing())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    run.ms = Ms(Clock::now() - start);
    // A tick due when the listing ended still counts its gap.
    QApplication::processEvents();
    // Adds the gap still open since the last tick, in case the call above delivered none.
    run.longestBlockMs = std::max(run.longestBlockMs, sinceTick.nsecsElapsed() / 1e6);
    run.count = list.Count();
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    int entries = argc > 1 ? std::atoi(argv[1]) : 100000;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt sees only the program name, not the entry count. QApplication keeps referring to these
    // variables, so they must live as long as it does.
    int qtArgc = 1;
    char name[] = "filectrl_bench";
    char* qtArgv[] = {name, nullptr};
    QApplication qt(qtArgc, qtArgv);
    TApplication application;
    application.SetReporter(
        [](const AnsiString&, const AnsiString& message) { std::fprintf(stderr, "reported: %s\n", message.c_str()); });

    std::printf("making a directory of %d entries...\n", entries);
    std::string directory = MakeDirectory(entries);
    std::string elsewhere = std::filesystem::temp_directory_path().string();

    // Declared after the two application objects, so it is destroyed before them.
    Tbenchform form(nullptr);
    form.SetBounds(0, 0, 320, 300);
    auto* list = CreateOwned<TFileListBox>(&form);
    list->SetParentComponent(&form);
    list->SetBounds(8, 8, 300, 280);
    list->SetMask(kMask);
    list->SetMultiSelect(true);
    form.Show();

    int matched = 0;
    BareListing(directory, matched); // warms the directory cache for both
    std::vector<double> bare, control;
    double longestBlock = 0;
    for (int run = 0; run < kRuns; ++run) {
        bare.push_back(BareListing(directory, matched));
        ControlRun listed = ControlListing(*list, directory, elsewhere);
        // The times compare only if both sides found the same entries, so a difference ends the
        // run with status 1 instead of a ratio.
        if (listed.count != matched) {
            std::fprintf(stderr, "the file list holds %d entries, the directory %d\n", listed.count, matched);
            return 1;
        }
        control.push_back(listed.ms);
        longestBlock = std::max(longestBlock, listed.longestBlockMs);
    }
    std::filesystem::remove_all(directory);

    // For example, medians of 90 ms and 50 ms give 1.80, which is "ok". A ratio of exactly 2.0
    // still passes, while a block of exactly 50 ms does not.
    double ratio = Median(control) / Median(bare);
    std::printf("file list, %d of %d entries: %.1f ms; bare readdir + mask: %.1f ms (medians of %d)\n", matched,
                entries, Median(control), Median(bare), kRuns);
    std::printf("listing ratio %.2f (limit %.1f): %s\n", ratio, kRatioLimit, ratio <= kRatioLimit ? "ok" : "OVER");
    std::printf("longest GUI block %.1f ms (limit %.0f ms): %s\n", longestBlock, kBlockLimitMs,
                longestBlock < kBlockLimitMs ? "ok" : "OVER");
    return 0;
}
