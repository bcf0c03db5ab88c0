#pragma once
// Puts the media player on the session bus for the desktop's player controls
// and media keys: the object /org/mpris/MediaPlayer2 with its two MPRIS
// interfaces, under the name org.mpris.MediaPlayer2.<the program's bus name>,
// or that name with ".instance<pid>" when another copy holds it. The bus is a convenience:
// with none, or both names taken, the player works as before and says nothing.
//
// It joins the process's session-bus connection once the player has first
// been painted, so start-up never waits on the bus, and asks for its name
// without waiting for the answer. The first player of a process to be
// painted holds the object; any other stays off the bus.
// Each change of the player is told in one PropertiesChanged signal once the
// GUI thread is back in its loop, and a command that moved the position in a
// Seeked signal; between changes nothing runs.

#include "vcl/mplayer/MPChangeListener.h"
#include "vcl/mpris/MprisState.h"
#include "vcl/system/AnsiString.h"

#include <QObject>
#include <QStringList>

#include <functional>

class QDBusConnection;
class QDBusMessage;
class TMediaPlayer;

namespace vcl {

class MprisPlayerAdaptor;

// Made for a player and handed to it as its change listener, so it goes first.
class MprisLink final : public QObject, public MPChangeListener {
public:
    explicit MprisLink(TMediaPlayer& player);
    ~MprisLink() override;

    // The player's mode, buttons or file may have changed.
    void Changed() noexcept override;
    void PositionMoved() noexcept override;

    TMediaPlayer& Player() const noexcept { return player_; }
    MprisState State() const;
    // The open file's track id; empty with nothing open.
    QString TrackId() const;
    // Runs `command` from the GUI thread's loop, guarded. A command from the
    // bus runs once the caller has had its answer, so a report it raises (a
    // message box) never holds the caller.
    void Later(std::function<void()> command) noexcept;
    // Sends an answer or a signal on this link's connection.
    void Send(const QDBusMessage& message) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDBusConnection Bus() const;
    void Connect();
    void RequestName(QStringList names);
    void NoteTrack();
    void SchedulePublish();
    void Publish();

    TMediaPlayer& player_;
    MprisPlayerAdaptor* playerInterface_; // a Qt child of this object
    bool connected_ = false;
    bool publishPending_ = false;
    MprisState published_;
    // Each open of a file, the same file again too, is a new track.
    unsigned track_ = 0;
    unsigned trackOpens_ = 0; // the player's count of opens when track_ began
    bool moved_ = false;      // since the last Publish, on this track
};

} // namespace vcl
