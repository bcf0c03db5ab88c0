#pragma once
// Carries the device's events from its playback thread to the GUI thread.
// Each event is queued on this object, so it runs later in the GUI's event
// loop, and never after the object (owned by the control) is gone. Events of
// a file that has since been closed are dropped: every close starts a new
// session, and each event carries the session it was raised in.
//
// Threading: OnMciEvent is called on the playback thread and only queues;
// NewSession and the handler run on the GUI thread, where the bridge is made.

#include "mci/EventSink.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <string>

namespace vcl {

class MPEventBridge final : public QObject, public mci::EventSink {
public:
    using Handler = std::function<void(mci::Event event, const std::string& message)>;

    // `handler` runs on the thread this object was made on, the GUI thread.
    explicit MPEventBridge(Handler handler);

    // Forgets the events still on their way; call once the device has closed.
    void NewSession() noexcept { session_.fetch_add(1, std::memory_order_relaxed); }

    void OnMciEvent(mci::Event event, const std::string& message) noexcept override;

private:
    Handler handler_;
    std::atomic<unsigned> session_{0};
};

} // namespace vcl
