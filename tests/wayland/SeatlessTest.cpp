// Under a Wayland compositor that offers text input but no seat, Qt 6.4's
// Wayland input context crashes on the first key a line edit takes. The
// start-up's step (vcl/startup/SeatlessWayland.h) runs here as the program
// runs it, before Qt connects; then the open dialog takes a typed name and
// Return as a person would type them. Without the step, this test ends in a
// segmentation fault.

#include "tests/support/FileDialogAnswer.h"
#include "tests/support/GuiTestMain.h"
#include "tests/support/TempDir.h"
#include "vcl/dialogs/TOpenDialog.h"
#include "vcl/startup/SeatlessWayland.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <fstream>

TEST(SeatlessWayland, QtRunsOnWaylandWithItsComposeInputContext)
{
    EXPECT_EQ(QGuiApplication::platformName().toStdString(), "wayland");
    EXPECT_EQ(qgetenv("QT_IM_MODULE").toStdString(), "compose");
}

TEST(SeatlessWayland, TheOpenDialogTakesATypedNameAndReturn)
{
    test_support::TempDir dir;
    std::ofstream(dir / "tone.mp3") << "not audio; the dialog does not look inside";
    TOpenDialog dialog(nullptr);
    test_support::FileDialogAnswer answer(QString::fromStdString((dir / "tone.mp3").string()));
    EXPECT_TRUE(dialog.Execute());
    EXPECT_TRUE(answer.Result());
    EXPECT_EQ(dialog.GetFileName().str(), (dir / "tone.mp3").string());
}

int main(int argc, char** argv)
{
    vcl::AvoidSeatlessTextInput();
    return test_support::RunGuiTests(argc, argv);
}
