// The entry routine: build the three windows in their fixed order, run the
// loop, and report whatever reaches us. The exit status tells a failed
// start-up (1) from a normal end (0), so whatever started us can tell too.

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "vcl/forms/TApplication.h"
#include "vcl/startup/EntryPoint.h"

int WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    try {
        Application->Initialize();
        // The player window comes first: the first window made is the main window.
        Application->CreateForm(&mainform);
        Application->CreateForm(&openform);
        Application->CreateForm(&addform);
        Application->Run();
    } catch (Exception& exception) {
        Application->ShowException(&exception);
        return 1;
    } catch (...) {
        try {
            throw Exception("");
        } catch (Exception& exception) {
            Application->ShowException(&exception);
        }
        return 1;
    }
    return 0;
}
