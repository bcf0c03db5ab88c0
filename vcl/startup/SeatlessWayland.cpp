#include "vcl/startup/SeatlessWayland.h"

#include <QByteArray>
#include <QtGlobal>

#include <wayland-client.h>

#include <cstring>
#include <memory>

namespace vcl {
namespace {

struct DisplayDisconnect {
    void operator()(wl_display* display) const { wl_display_disconnect(display); }
};
struct RegistryDestroy {
    void operator()(wl_registry* registry) const { wl_registry_destroy(registry); }
};

void NoteGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t)
{
    if (std::strcmp(interface, wl_seat_interface.name) == 0)
        *static_cast<bool*>(data) = true;
}

void ForgetGlobal(void*, wl_registry*, uint32_t) {}

// Asks the compositor Qt would connect to for its globals. No compositor, or
// one that does not answer, is Qt's to report: it is not taken for seatless.
bool CompositorWithoutSeat()
{
    const std::unique_ptr<wl_display, DisplayDisconnect> display(wl_display_connect(nullptr));
    if (!display)
        return false;
    const std::unique_ptr<wl_registry, RegistryDestroy> registry(wl_display_get_registry(display.get()));
    static const wl_registry_listener listener{NoteGlobal, ForgetGlobal};
    bool seat = false;
    wl_registry_add_listener(registry.get(), &listener, &seat);
    return wl_display_roundtrip(display.get()) >= 0 && !seat;
}

// As Qt 6.4 chooses: the platform asked for, else Wayland first where a
// Wayland session or display is named. Elsewhere no compositor is asked, so
// an X11 session sees no word from libwayland.
bool QtTriesWayland()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return platform.startsWith("wayland");
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
}

} // namespace

void AvoidSeatlessTextInput()
{
    if (qEnvironmentVariableIsSet("QT_IM_MODULE") || qEnvironmentVariableIsSet("WAYLAND_SOCKET") || !QtTriesWayland())
        return;
    if (CompositorWithoutSeat())
        qputenv("QT_IM_MODULE", "compose");
}

} // namespace vcl
