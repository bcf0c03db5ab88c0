#pragma once
// The desktop's side of the session bus, for the tests: a connection of its
// own that calls the player, reads its properties and records what it
// announces. Every wait spins the event loop, since the player answers on
// this same thread, and has a deadline.

#include "vcl/system/ProgramIdentity.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QVariantMap>

#include <vector>

namespace mpris_tests {

// Who the test program says it is, as the program's start-up says who it is.
inline constexpr vcl::ProgramIdentity kIdentity{"Test Player", "test-player", "test_player", "org.example.TestPlayer"};
inline const QString kName = QStringLiteral("org.mpris.MediaPlayer2.test_player");
inline const QString kRoot = QStringLiteral("org.mpris.MediaPlayer2");
inline const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");

class BusClient final : public QObject {
    Q_OBJECT

public:
    BusClient();
    ~BusClient() override;

    // Takes `name` for this client; false when another holds it.
    bool Take(const QString& name);
    // Whether `name` is owned within 5 s (or, for `owned` false, free).
    bool WaitForOwner(const QString& name, bool owned = true) const;
    // Calls `method`; once the answer is in, the player has carried the command out.
    QDBusMessage Call(const QString& service, const QString& interface, const QString& method,
                      const QVariantList& arguments = {}) const;
    // A property of the player's object; Metadata comes as a map.
    QVariant Property(const QString& interface, const QString& property, const QString& service = kName) const;

    // Sets a property of the player's object; the answer, an error or not.
    QDBusMessage SetProperty(const QString& interface, const QString& property, const QVariant& value,
                             const QString& service = kName) const;

    // Records the PropertiesChanged and Seeked signals of `service` from now on.
    void Listen(const QString& service = kName);
    const std::vector<QVariantMap>& Changes() const noexcept { return changes_; }
    const std::vector<qlonglong>& Seeks() const noexcept { return seeks_; } // microseconds
    // Waits until a recorded change holds `property` with `value`.
    bool WaitForChange(const QString& property, const QVariant& value) const;

private slots:
    void OnPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);
    void OnSeeked(qlonglong position);

private:
    QDBusConnection bus_;
    std::vector<QVariantMap> changes_;
    std::vector<qlonglong> seeks_;
};

} // namespace mpris_tests
