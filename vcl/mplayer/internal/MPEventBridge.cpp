#include "vcl/mplayer/internal/MPEventBridge.h"

#include "vcl/forms/Dispatch.h"
#include "vcl/system/Messages.h"

#include <QMetaObject>

#include <cstdio>

namespace vcl {

MPEventBridge::MPEventBridge(Handler handler) : handler_(std::move(handler)) {}

void MPEventBridge::OnMciEvent(mci::Event event, const std::string& message) noexcept
{
    try {
        unsigned session = session_.load(std::memory_order_relaxed);
        QMetaObject::invokeMethod(
            this, [this, session, event, message] { Deliver(session, event, message); }, Qt::QueuedConnection);
    } catch (...) {
        // Only running out of memory for the message gets here; the player
        // stays usable and its buttons catch up on the next command.
        std::fputs(msg::EventNotPassedOn(), stderr);
    }
}

void MPEventBridge::Deliver(unsigned session, mci::Event event, const std::string& message)
{
    if (session != session_.load(std::memory_order_relaxed))
        return;
    Guarded([&] { handler_(event, message); });
}

} // namespace vcl
