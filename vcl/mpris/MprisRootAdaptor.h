#pragma once
// The desktop's view of the program itself (org.mpris.MediaPlayer2): its
// name, its desktop entry, and bringing its window forward or ending it.
// It offers no track list and opens nothing by URI.

#include <QDBusAbstractAdaptor>
#include <QStringList>

namespace vcl {

class MprisLink;

class MprisRootAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ Yes)
    Q_PROPERTY(bool CanRaise READ Yes)
    Q_PROPERTY(bool HasTrackList READ No)
    Q_PROPERTY(QString Identity READ Identity)
    Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ None)
    Q_PROPERTY(QStringList SupportedMimeTypes READ None)

public:
    // Exported with `link`, which owns it as its Qt child.
    explicit MprisRootAdaptor(MprisLink& link);

    bool Yes() const { return true; }
    bool No() const { return false; }
    QString Identity() const;
    QString DesktopEntry() const;
    QStringList None() const { return {}; }

public slots:
    void Raise();
    void Quit();

private:
    MprisLink& link_;
};

} // namespace vcl
