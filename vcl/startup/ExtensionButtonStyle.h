#pragma once
// A menu bar builds, with itself, the button it shows when its items do not
// fit, and asks the style for that button's icon: an image file, which Qt
// reads only after loading and probing every image plugin installed. The
// application's style is the platform's own with that one icon drawn.

namespace vcl {

// Once the QApplication exists, before the first window is built.
void DrawExtensionButtonIcon();

} // namespace vcl
