#include "vcl/forms/internal/GuiPost.h"

#include "vcl/forms/Dispatch.h"

#include <QMetaObject>
#include <QObject>

namespace vcl {

void PostToGui(QObject* receiver, std::function<bool()> current, std::function<void()> action)
{
    QMetaObject::invokeMethod(
        receiver,
        [current = std::move(current), action = std::move(action)] {
            if (current())
                Guarded(action);
        },
        Qt::QueuedConnection);
}

} // namespace vcl
