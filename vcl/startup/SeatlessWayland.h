#pragma once
// Qt 6.4's Wayland input context reaches the compositor's text input through
// the first seat without checking that there is one: under a compositor that
// offers text input but no seat, the first key a line edit takes (Return in
// the open dialog's file-name box) ends the program with a segmentation
// fault. Without a seat the compositor gives no text input anyway, so there
// the program asks Qt for its own compose input context, which needs none.

namespace vcl {

// Called before the QApplication is made. Leaves alone an input method the
// user chose (QT_IM_MODULE), a platform other than Wayland (QT_QPA_PLATFORM)
// and a connection the compositor handed over (WAYLAND_SOCKET, which only one
// client may take).
void AvoidSeatlessTextInput();

} // namespace vcl
