#pragma once
// The first text a Qt program measures makes fontconfig read its whole
// configuration and font list. The start-up has that done at once, and asks
// fontconfig for the family that draws the menu's Han captions, so that Qt
// need not try one installed font after another, and whether the forms'
// default family is installed at all. It is done on the GUI thread: a worker
// reading the configuration while Qt connects to the display saved wall time
// and cost more CPU than it saved.

namespace vcl {

// Once the QApplication exists, before the first window is built: gives the
// forms' fonts the Han family fontconfig found, and makes the forms' default
// font the application's, so that a control measured before its form's font
// reaches it, a menu bar, a dialog all use the one font Qt has loaded.
void ChooseFormFonts();

} // namespace vcl
