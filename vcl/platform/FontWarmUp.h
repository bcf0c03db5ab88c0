#pragma once
// The first text a Qt program measures makes fontconfig read its whole
// configuration and font list; Qt then builds its own font database from it
// and looks up a fallback font for each script the first font lacks (the CJK
// menu captions). Together that costs more than the rest of building the
// player window, so workers do it off the main thread: fontconfig's part
// while Qt connects to the display, Qt's part while the windows are built.

#include <thread>

namespace vcl {

// Loads fontconfig's font list; made before the QApplication.
class FontWarmUp {
public:
    FontWarmUp();
    // Called before the first window is built.
    void Wait();

private:
    std::jthread worker_;
};

// Fills Qt's font database and its fallback for Han characters, which every
// thread shares. Made once the QApplication exists, and gone before it goes.
class QtFontWarmUp {
public:
    QtFontWarmUp();

private:
    std::jthread worker_;
};

} // namespace vcl
