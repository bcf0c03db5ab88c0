#pragma once
// What accessibility tools (and the end-to-end tests) see of the button bar:
// a tool bar whose children are its shown buttons, each a push button named
// "Play", "Pause", ... that can be pressed through its action.

#include "vcl/mplayer/MPTypes.h"

class QAccessibleInterface;
class QObject;
class QString;

namespace vcl {

class MPButtonBar;

// The accessibility factory for the button bar; installed once by the bar.
QAccessibleInterface* MPAccessibleFactory(const QString& className, QObject* object);
// Tells accessibility tools which button has the focus now.
void NotifyMPFocus(MPButtonBar& bar);
// Tells them that the shown buttons of `toggled` became enabled or disabled.
void NotifyMPEnabled(MPButtonBar& bar, TButtonSet toggled);

} // namespace vcl
