// The entry routine run in-process, as the platform start-up runs it: which
// windows exist and show, what is reported, and the exit status.

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "tests/support/Reports.h"
#include "tests/support/Wait.h"
#include "vcl/forms/GuardedCalls.h"
#include "vcl/forms/TApplication.h"
#include "vcl/startup/EntryPoint.h"
#include "vcl/startup/ProgramClasses.h"
#include "vcl/resources/Resources.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What one run left behind, copied out because the application and its forms are gone when
// RunProgram returns. The status starts at -1, so it cannot be taken for the 0 or 1 the tests
// expect.
struct Outcome {
    int status = -1;
    std::vector<std::string> reports;
    bool mainShown = false, openShown = false, addShown = false;
    bool stuck = false; // the loop went on after the player window was closed
    std::vector<std::string> creationOrder;
};

// A null component also ends as "not a form", since dynamic_cast passes null through.
std::string FormClassOf(TComponent* component)
{
    auto* form = dynamic_cast<TCustomForm*>(component);
    return form ? form->FormClass().Name() : "not a form";
}

// Runs the entry routine with a fresh application object; `whileRunning`
// runs once the loop has started, then the player window is closed.
Outcome RunProgram(const std::function<void()>& whileRunning = [] {})
{
    Outcome run;
    TApplication application;
    // The capture writes into `run`, which is declared before the application and so outlives it.
    test_support::CaptureReports(application, run.reports);
    application.SetComponentClasses(vcl::ProgramClasses());
    QObject scope; // a start-up that fails never runs the loop: the timer must die with us
    // A zero timer fires only once the loop runs inside WinMain, when start-up has created its
    // forms. The null checks cover windows that do not exist.
    QTimer::singleShot(0, &scope, [&] {
        run.mainShown = mainform && mainform->Visible();
        run.openShown = openform && openform->Visible();
        run.addShown = addform && addform->Visible();
        // Taken before `whileRunning`, so components a test adds do not appear in the order.
        for (int i = 0; i < application.ComponentCount(); ++i)
            run.creationOrder.push_back(FormClassOf(application.Components(i)));
        whileRunning();
        if (mainform)
            mainform->Close();
    });
    // A loop that does not end fails the test here, not at ctest's limit.
    QTimer::singleShot(test_support::kPatience, &scope, [&] {
        run.stuck = true;
        QApplication::exit(2);
    });
    run.status = WinMain(nullptr, nullptr, nullptr, 1);
    EXPECT_FALSE(run.stuck) << "the loop went on for " << test_support::kPatience.count()
                            << " ms after the player window was closed";
    // Empty when the loop never ran. The list is then read from the application directly, which
    // shows how far a failed start-up got.
    if (run.creationOrder.empty())
        for (int i = 0; i < application.ComponentCount(); ++i)
            run.creationOrder.push_back(FormClassOf(application.Components(i)));
    // The forms belong to the application and go with it. Clearing the pointers and the hook keeps
    // the next run from touching dead windows or failing through an old InitProc.
    mainform = nullptr;
    openform = nullptr;
    addform = nullptr;
    InitProc = nullptr;
    return run;
}

TEST(Startup, OnlyThePlayerWindowShowsAndClosingItEndsWithStatusZero)
{
    Outcome run = RunProgram();
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.reports.empty());
    EXPECT_TRUE(run.mainShown);
    EXPECT_FALSE(run.openShown);
    EXPECT_FALSE(run.addShown);
    EXPECT_EQ(run.creationOrder, (std::vector<std::string>{"Tmainform", "Topenform", "Taddform"}));
}

TEST(Startup, WindowsCarryTheirStoredCaptionsAndGeometry)
{
    struct Seen {
        std::string caption;
        int left, top, width, height;
    };
    // Filled while the loop runs, as the forms can no longer be read after RunProgram.
    std::vector<Seen> seen;
    RunProgram([&] {
        for (TCustomForm* form : std::initializer_list<TCustomForm*>{openform, addform})
            seen.push_back({form->GetText().str(), form->Left(), form->Top(), form->Width(), form->Height()});
    });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].caption, "openform");
    EXPECT_EQ((std::vector<int>{seen[0].left, seen[0].top, seen[0].width, seen[0].height}),
              (std::vector<int>{523, 312, 334, 375}));
    EXPECT_EQ(seen[1].caption, "addform");
    EXPECT_EQ((std::vector<int>{seen[1].left, seen[1].top, seen[1].width, seen[1].height}),
              (std::vector<int>{190, 312, 334, 376}));
}

TEST(Startup, ADamagedOpenWindowStopsStartUpWithOneReportAndStatusOne)
{
    auto good = vcl::FindResource("TOPENFORM");
    // Half of the bytes keeps the beginning of the stream and cuts it off before its end, so
    // loading starts and then fails.
    std::vector<std::uint8_t> damaged(good.begin(), good.begin() + good.size() / 2);
    vcl::ResourceOverride override("TOPENFORM", damaged);
    Outcome run = RunProgram();
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.reports.size(), 1u);
    EXPECT_NE(run.reports[0].find("TOPENFORM"), std::string::npos) << run.reports[0];
    EXPECT_FALSE(run.mainShown);
    // The form whose loading failed is still listed, as it was created before its stream was read;
    // the add window was never reached.
    EXPECT_EQ(run.creationOrder, (std::vector<std::string>{"Tmainform", "Topenform"}));
}

TEST(Startup, AThrownValueThatIsNoExceptionIsReportedWithAnEmptyMessage)
{
    // The hook runs before any form is created, hence the empty creation order below.
    InitProc = [] { throw 42; };
    Outcome run = RunProgram();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.reports, (std::vector<std::string>{""}));
    EXPECT_TRUE(run.creationOrder.empty());
}

TEST(Startup, AFailingInitializeIsReportedWithItsOwnMessage)
{
    InitProc = [] { throw Exception("no screen to draw on"); };
    Outcome run = RunProgram();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.reports, (std::vector<std::string>{"no screen to draw on"}));
}

TEST(Startup, AHandlerThatThrowsIsReportedAndTheLoopGoesOn)
{
    bool ranAfter = false;
    Outcome run = RunProgram([&] {
        // Fire has to catch what the handler throws. If the first exception escaped, neither the
        // second call nor the flag after it would be reached.
        vcl::Fire([](TObject*) { throw Exception("handler failed"); }, mainform);
        vcl::Fire([](TObject*) { throw std::string("not an exception"); }, mainform);
        ranAfter = true;
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.reports, (std::vector<std::string>{"handler failed", ""}));
    EXPECT_TRUE(ranAfter);
}

TEST(Startup, ClosingThePlayerWindowWhileTheAddWindowShowsStillEnds)
{
    // RunProgram closes the player window right after this and itself fails the test if the loop
    // goes on, so a window left open must not keep the program alive.
    Outcome run = RunProgram([] { addform->Show(); });
    EXPECT_EQ(run.status, 0);
}

} // namespace
