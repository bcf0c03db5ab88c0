#include "vcl/mplayer/internal/MPEventBridge.h"

#include "vcl/forms/internal/GuiPost.h"
#include "vcl/system/Messages.h"

namespace vcl {

MPEventBridge::MPEventBridge(Handler handler) : handler_(std::move(handler)) {}

void MPEventBridge::OnMciEvent(mci::Event event, const std::string& message) noexcept
{
    try {
        const unsigned session = session_.load(std::memory_order_relaxed);
        PostToGui(
            this, [this, session] { return session == session_.load(std::memory_order_relaxed); },
            [this, event, message] { handler_(event, message); });
    } catch (...) {
        // Only running out of memory for the message gets here; the player
        // stays usable and its buttons catch up on the next command.
        msg::WriteLastResort(msg::EventNotPassedOn());
    }
}

} // namespace vcl
