// The platform start-up: sets up Qt and the application object, then hands
// over to the program's entry routine. The user's command line is never given
// to Qt, so no argument (-style, -platform, a file) changes anything.

#include "vcl/forms/TApplication.h"
#include "vcl/platform/EntryPoint.h"

#include <QApplication>

int main()
{
    static char programName[] = "tolvar-mp3";
    static char* arguments[] = {programName, nullptr};
    int count = 1;
    QApplication qt(count, arguments);
    TApplication application;
    constexpr int showNormal = 1;
    return WinMain(nullptr, nullptr, nullptr, showNormal);
}
