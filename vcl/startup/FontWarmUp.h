#pragma once
// The first text a Qt program measures makes fontconfig read its whole
// configuration and font list. A worker does that while Qt connects to the
// display, and asks fontconfig for the family that draws the menu's Han
// captions, so that Qt need not try one installed font after another, and
// whether the forms' default family is installed at all.
//
// Threading: the start-up makes it on the main thread before the
// QApplication, which starts the worker; the worker touches fontconfig and
// what it finds, nothing of Qt. Apply, on the main thread, joins it before
// what it found is read and before Qt is given a font.

#include <string>
#include <thread>

namespace vcl {

// Made before the QApplication.
class FontWarmUp {
public:
    FontWarmUp();
    // Once the QApplication exists, before the first window is built: waits
    // for the worker, gives the forms' fonts the Han family it found, and
    // makes the forms' default font the application's, so that a control
    // measured before its form's font reaches it, a menu bar, a dialog all
    // use the one font Qt has loaded.
    void Apply();

private:
    std::string hanFamily_;
    bool defaultMissing_ = false;
    std::jthread worker_;
};

} // namespace vcl
