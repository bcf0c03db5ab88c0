#pragma once
// The media player as the desktop's player controls and media keys drive it
// (org.mpris.MediaPlayer2.Player). Each command presses the control's own
// button, and does nothing while that button cannot be pressed. The position
// is told when asked and can be set while a file is open; the volume is the
// sound stream's own; the rate is fixed.

#include <QDBusAbstractAdaptor>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QVariantMap>

namespace vcl {

class MprisLink;

class MprisPlayerAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
    Q_PROPERTY(QVariantMap Metadata READ Metadata)
    Q_PROPERTY(qlonglong Position READ Position)
    Q_PROPERTY(double Rate READ One)
    Q_PROPERTY(double MinimumRate READ One)
    Q_PROPERTY(double MaximumRate READ One)
    Q_PROPERTY(double Volume READ Volume WRITE SetVolume)
    Q_PROPERTY(bool CanPlay READ CanPlay)
    Q_PROPERTY(bool CanPause READ CanPause)
    Q_PROPERTY(bool CanGoNext READ CanGoNext)
    Q_PROPERTY(bool CanGoPrevious READ CanGoPrevious)
    Q_PROPERTY(bool CanSeek READ CanSeek)
    Q_PROPERTY(bool CanControl READ Yes)

public:
    // Exported with `link`, which owns it as its Qt child.
    explicit MprisPlayerAdaptor(MprisLink& link);

    QString PlaybackStatus() const;
    QVariantMap Metadata() const;
    qlonglong Position() const; // microseconds
    bool CanPlay() const;
    bool CanPause() const;
    bool CanGoNext() const;
    bool CanGoPrevious() const;
    bool CanSeek() const;
    double Volume() const;
    // The stream's own volume: below 0 is 0, above 1 is 1, as the interface allows.
    void SetVolume(double volume);
    double One() const { return 1.0; }
    bool Yes() const { return true; }

public slots:
    void Play();
    // Pauses while playing; unlike the Pause button it never resumes, since
    // a desktop pausing every player must not start one that was paused.
    void Pause();
    void PlayPause();
    void Stop();
    void Next();
    void Previous();
    // By `offset` microseconds from where it is, to no less than the start;
    // at or past the end it is Next. Nothing with no file open.
    void Seek(qlonglong offset);
    // To `position` microseconds, when `track` is the open file's and the
    // position lies within it; otherwise nothing, as the interface says.
    void SetPosition(const QDBusObjectPath& track, qlonglong position);
    // Refused with an error: no URI scheme is supported.
    void OpenUri(const QString& uri, const QDBusMessage& call);

signals:
    void Seeked(qlonglong position);

private:
    MprisLink& link_;
};

} // namespace vcl
