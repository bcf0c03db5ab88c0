#include "tests/mpris/BusClient.h"

#include "tests/mplayer/PlayerWindow.h"
#include "tests/support/EventLoopWait.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QDBusVariant>

namespace mpris_tests {
namespace {

const QString kClientConnection = QStringLiteral("mpris-test-client");
const QString kObject = QStringLiteral("/org/mpris/MediaPlayer2");

// A map inside a variant arrives still marshalled.
QVariant Unwrapped(const QVariant& value)
{
    if (value.canConvert<QDBusArgument>())
        return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
    return value;
}

} // namespace

BusClient::BusClient() : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, kClientConnection)) {}

BusClient::~BusClient() { QDBusConnection::disconnectFromBus(kClientConnection); }

bool BusClient::Take(const QString& name)
{
    // Without queueing, a name held by another connection is refused at once instead of being
    // handed over later, so the result is final.
    return bus_.interface()->registerService(name, QDBusConnectionInterface::DontQueueService).value() ==
           QDBusConnectionInterface::ServiceRegistered;
}

bool BusClient::WaitForOwner(const QString& name, bool owned) const
{
    return static_cast<bool>(
        test_support::SpinUntil([&] { return bus_.interface()->isServiceRegistered(name).value() == owned; }));
}

QDBusMessage BusClient::Call(const QString& service, const QString& interface, const QString& method,
                             const QVariantList& arguments) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, kObject, interface, method);
    call.setArguments(arguments);
    // A blocking call would stop the loop that has to deliver the request to the player, and it
    // could end only by timing out.
    QDBusPendingCall pending = bus_.asyncCall(call, 5000);
    if (!test_support::SpinUntil([&] { return pending.isFinished(); }))
        return QDBusMessage::createError(QDBusError::Timeout, method + " got no answer within 5 s");
    // The command was queued before the answer left; this runs it.
    QCoreApplication::processEvents();
    return pending.reply();
}

QVariant BusClient::Property(const QString& interface, const QString& property, const QString& service) const
{
    QDBusMessage reply =
        Call(service, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"), {interface, property});
    // A failed read comes back as text carrying the bus error, so a failed string comparison
    // prints the cause.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QStringLiteral("no answer: %1").arg(reply.errorMessage());
    // Get wraps its result in a variant; a map inside that is still marshalled and needs the
    // second unwrapping.
    return Unwrapped(reply.arguments().front().value<QDBusVariant>().variant());
}

QDBusMessage BusClient::SetProperty(const QString& interface, const QString& property, const QVariant& value,
                                    const QString& service) const
{
    return Call(service, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
                {interface, property, QVariant::fromValue(QDBusVariant(value))});
}

void BusClient::Listen(const QString& service)
{
    bus_.connect(service, kObject, QStringLiteral("org.freedesktop.DBus.Properties"),
                 QStringLiteral("PropertiesChanged"), this,
                 SLOT(OnPropertiesChanged(QString, QVariantMap, QStringList)));
    bus_.connect(service, kObject, kPlayer, QStringLiteral("Seeked"), this, SLOT(OnSeeked(qlonglong)));
}

bool BusClient::WaitForChange(const QString& property, const QVariant& value) const
{
    // The whole record is searched, so a change that arrived before this call satisfies the wait
    // too.
    return static_cast<bool>(test_support::SpinUntil([&] {
        for (const QVariantMap& change : changes_)
            if (change.contains(property) && change.value(property) == value)
                return true;
        return false;
    }));
}

void BusClient::OnPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&)
{
    // Changes of the root interface are dropped; one entry is kept for each signal of the player
    // interface.
    if (interface != kPlayer)
        return;
    QVariantMap change;
    for (auto it = changed.begin(); it != changed.end(); ++it)
        change.insert(it.key(), Unwrapped(it.value()));
    changes_.push_back(change);
}

void BusClient::OnSeeked(qlonglong position) { seeks_.push_back(position); }

} // namespace mpris_tests
