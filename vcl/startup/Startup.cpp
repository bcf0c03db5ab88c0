// The platform start-up: says who the program is, sets up Qt and the
// application object with the table of every control, then hands over to the
// program's entry routine. The user's command line is never given to Qt, so
// no argument (-style, -platform, a file) changes anything.

#include "mci/SoundServerNames.h"
#include "vcl/forms/TApplication.h"
#include "vcl/startup/EndingSignals.h"
#include "vcl/startup/EntryPoint.h"
#include "vcl/startup/ExtensionButtonStyle.h"
#include "vcl/startup/FormFonts.h"
#include "vcl/startup/NoBusAutolaunch.h"
#include "vcl/startup/ProgramClasses.h"
#include "vcl/startup/SeatlessWayland.h"
#include "vcl/startup/SharedMallocArena.h"
#include "vcl/system/ProgramIdentity.h"

#include <QApplication>
#include <QSettings>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr char kName[] = "Tolvar MP3";
constexpr char kCommand[] = "tolvar-mp3";
constexpr vcl::ProgramIdentity kProgram{kName, kCommand, "tolvar_mp3", TOLVAR_DESKTOP_ID};

// Qt gives up on a fatal error (no display to connect to, no platform plugin)
// by aborting. Say why on the terminal and end as a failed start-up does.
void ReportFatal(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtFatalMsg) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        return;
    }
    std::fprintf(stderr, "%s cannot start: %s\n", kCommand, message.toLocal8Bit().constData());
    std::_Exit(1);
}

} // namespace

int main()
{
    vcl::ShareMallocArenas();
    vcl::NoBusAutolaunch();
    vcl::SetProgramIdentity(kProgram);
    mci::NameSoundServerClients({kName, kCommand});
    qInstallMessageHandler(ReportFatal);
    vcl::AvoidSeatlessTextInput();
    vcl::EndingSignals endings;
    int status = 0;
    {
        static std::string programName = kCommand;
        static char* arguments[] = {programName.data(), nullptr};
        int count = 1;
        QApplication qt(count, arguments);
        // The Wayland app id and X11's application id: what ties the window
        // to the desktop entry, its name and its icon.
        QGuiApplication::setDesktopFileName(
            QString::fromUtf8(kProgram.desktopId.data(), qsizetype(kProgram.desktopId.size())));
        // The program keeps no settings. What Qt keeps of its own accord (the
        // file dialog's history, last folder and layout, in QtProject.conf)
        // goes under a path that can hold no file: nothing is read or written.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
        endings.EndLoopOnSignal();
        vcl::ChooseFormFonts();
        vcl::DrawExtensionButtonIcon();
        TApplication application;
        application.SetComponentClasses(vcl::ProgramClassesOnTheBus());
        constexpr int showNormal = 1;
        status = WinMain(nullptr, nullptr, nullptr, showNormal);
    }
    endings.PassOn();
    return status;
}
