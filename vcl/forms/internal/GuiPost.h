#pragma once
// News from a worker thread for the GUI: queued on a receiver that lives on
// the GUI thread, run there by its event loop through the one dispatch point,
// and dropped when it has gone stale by the time it would run. Qt drops it
// too when the receiver is destroyed first.

#include <functional>

class QObject;

namespace vcl {

// Callable from any thread. `current` and `action` run on the receiver's
// thread; `action` only when `current()` still holds.
void PostToGui(QObject* receiver, std::function<bool()> current, std::function<void()> action);

} // namespace vcl
