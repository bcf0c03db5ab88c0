#include "vcl/mpris/MprisLink.h"

#include "vcl/classes/internal/QtString.h"
#include "vcl/forms/GuardedCalls.h"
#include "vcl/forms/internal/GuiPost.h"
#include "vcl/mplayer/TMediaPlayer.h"
#include "vcl/mpris/MprisPlayerAdaptor.h"
#include "vcl/mpris/MprisRootAdaptor.h"
#include "vcl/system/Messages.h"
#include "vcl/system/ProgramIdentity.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEvent>
#include <QWidget>

#include <utility>

namespace vcl {
namespace {

const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
// RequestName's flag and answer (the bus's own numbers).
constexpr uint kDoNotQueue = 4;
constexpr uint kPrimaryOwner = 1;

QStringList BusNames()
{
    const QString name = QStringLiteral("org.mpris.MediaPlayer2.") + ToQString(AnsiString(Program().busName));
    return {name, name + QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid())};
}

QDBusMessage BusCall(const char* method, const QString& name)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QString::fromLatin1(method));
    call << name;
    return call;
}

} // namespace

// The interfaces are Qt children, deleted with this object: the bus finds them there.
MprisLink::MprisLink(TMediaPlayer& player) : player_(player), playerInterface_(new MprisPlayerAdaptor(*this))
{
    new MprisRootAdaptor(*this);
    if (QWidget* face = player_.Widget())
        face->installEventFilter(this);
}

// The connection stays with the process; what this player holds on it goes.
// Both names are given back, held or not: the bus handles them after any
// request still on its way, so a name granted after this player went goes too.
MprisLink::~MprisLink()
{
    if (!connected_)
        return;
    QDBusConnection bus = Bus();
    bus.unregisterObject(kObjectPath);
    for (const QString& name : BusNames())
        bus.call(BusCall("ReleaseName", name), QDBus::NoBlock);
}

bool MprisLink::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        Later([this] { Connect(); });
    }
    return false;
}

QDBusConnection MprisLink::Bus() const { return QDBusConnection::sessionBus(); }

void MprisLink::Send(const QDBusMessage& message) const { Bus().send(message); }

void MprisLink::Connect()
{
    // One player of the process holds the object; another stays off the bus.
    QDBusConnection bus = Bus();
    if (!bus.isConnected() || !bus.registerObject(kObjectPath, this, QDBusConnection::ExportAdaptors))
        return;
    connected_ = true;
    published_ = State();
    RequestName(BusNames());
}

// Tries each name in turn; with none left, the player stays off the bus's names.
void MprisLink::RequestName(QStringList names)
{
    if (names.isEmpty())
        return;
    QDBusMessage request = BusCall("RequestName", names.takeFirst());
    request << kDoNotQueue;
    auto* answer = new QDBusPendingCallWatcher(Bus().asyncCall(request), this);
    connect(answer, &QDBusPendingCallWatcher::finished, this, [this, answer, names] {
        answer->deleteLater();
        QDBusPendingReply<uint> reply = *answer;
        if (reply.isError() || reply.value() != kPrimaryOwner)
            Guarded([&] { RequestName(names); });
    });
}

void MprisLink::Changed() noexcept
{
    try {
        NoteTrack();
        SchedulePublish();
    } catch (...) {
        // Only running out of memory gets here; the next change tells the bus all of it.
        msg::WriteLastResort(msg::DesktopControlsNotTold());
    }
}

void MprisLink::PositionMoved() noexcept
{
    moved_ = true;
    Changed();
}

// A new track starts at its start, as the desktop expects: no move of the one before is told.
void MprisLink::NoteTrack()
{
    bool open = player_.Mode() != mpNotReady;
    if (open && player_.Opens() != trackOpens_) {
        ++track_;
        trackOpens_ = player_.Opens();
        moved_ = false;
    }
    moved_ = moved_ && open;
}

void MprisLink::SchedulePublish()
{
    if (!connected_ || publishPending_)
        return;
    publishPending_ = true;
    Later([this] { Publish(); });
}

void MprisLink::Later(std::function<void()> command) noexcept
{
    try {
        // Never stale while the link lives; Qt drops it with the link.
        PostToGui(
            this, [] { return true; }, std::move(command));
    } catch (...) {
        msg::WriteLastResort(msg::DesktopCommandLost());
    }
}

MprisState MprisLink::State() const { return StateOf(player_, track_); }

QString MprisLink::TrackId() const { return TrackPath(track_); }

void MprisLink::Publish()
{
    publishPending_ = false;
    MprisState now = State();
    QVariantMap changed = ChangedProperties(published_, now);
    published_ = std::move(now);
    if (std::exchange(moved_, false))
        emit playerInterface_->Seeked(qlonglong{player_.Position()} * 1000);
    if (changed.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    signal << QStringLiteral("org.mpris.MediaPlayer2.Player") << changed << QStringList();
    Send(signal);
}

} // namespace vcl
