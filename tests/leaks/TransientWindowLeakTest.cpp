// The windows built anew each time they come up, the open dialog on a folder
// of files and a report, shown and closed thirty times and thirty more with
// Qt's pixmap cache as the program has it: each round leaves nothing, in the
// cache (where what a window painted is kept under keys only that window
// had) or elsewhere.

#include "tests/leaks/HeapGrowth.h"

#include "tests/support/FileDialogAnswer.h"
#include "tests/support/Fixtures.h"
#include "tests/support/InDirectory.h"
#include "tests/support/TempDir.h"
#include "tests/support/Wait.h"
#include "vcl/dialogs/TOpenDialog.h"
#include "vcl/forms/TApplication.h"
#include "vcl/system/Exception.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace leak_tests {
namespace {

namespace ts = test_support;
using namespace std::chrono_literals;

void OpenAndCancelTheDialog()
{
    TOpenDialog dialog(nullptr);
    ts::FileDialogAnswer answer;
    EXPECT_FALSE(dialog.Execute());
    EXPECT_TRUE(answer.Result());
}

// Closes the report's message box once it has been painted, or gives up at the deadline.
void ShowAndCloseAReport()
{
    TApplication application;
    QElapsedTimer clock;
    clock.start();
    bool closed = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->isVisible()) {
            box->repaint();
            box->reject();
            closed = true;
        } else if (clock.elapsed() > ts::kPatience.count()) {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QDialog*>(widget))
                    dialog->reject();
        }
    });
    closer.start(20);
    Exception report("one.mp3: not a sound file");
    application.ShowException(&report);
    EXPECT_TRUE(closed) << "no report came up within the deadline";
}

TEST(TransientWindowRounds, ShowingAndClosingThemKeepsNothing)
{
    ts::TempDir dir;
    for (const char* name : {"one.mp3", "two.mp3", "three.mp3"})
        ts::MakeMp3(dir.path(), name, {440.0, 0.2, 44100, 2, 0.5});
    // The dialog opens on the working directory: give it one with files to list.
    ts::InDirectory inside(dir.path());
    const struct {
        const char* what;
        std::function<void()> show;
    } windows[] = {{"the open dialog", OpenAndCancelTheDialog}, {"a report", ShowAndCloseAReport}};
    constexpr int kWarmup = 10;
    constexpr int kRounds = 30;
    for (const auto& window : windows) {
        const auto settle = [] {
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
        };
        // The dialog's folder reader, still at work as the dialog goes, is deleted later.
        const Settling settling{kRounds * kLeakBytesPerRound, [&] {
                                    settle();
                                    std::this_thread::sleep_for(20ms);
                                }};
        const auto round = [&] {
            window.show();
            settle();
        };
        // Two runs of rounds, one after the other: what each round keeps shows
        // in both, while a step taken once (on a loaded machine Qt's pool adds
        // a thread, the dialog's reader keeps a listing a while) shows in one.
        const Growth first = HeapGrowth(kWarmup, kRounds, round, settling);
        const Growth second = HeapGrowth(0, kRounds, round, settling);
        const Growth& less = first.bytes < second.bytes ? first : second;
        EXPECT_LT(less.bytes, kRounds * kLeakBytesPerRound)
            << window.what << ": " << first.Describe() << "; then " << second.Describe();
    }
}

} // namespace
} // namespace leak_tests
