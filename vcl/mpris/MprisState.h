#pragma once
// What the desktop's player controls see of the media player: its status,
// which of its buttons the open file offers, and the file with what its tags say. Taken as a whole,
// so that what changed between two looks can be told in one signal.

#include <QString>
#include <QVariantMap>

class TMediaPlayer;

namespace vcl {

struct MprisState {
    QString status; // "Playing", "Paused" or "Stopped"
    bool canPlay = false;
    bool canPause = false;
    bool canGoNext = false;
    bool canGoPrevious = false;
    bool canSeek = false; // with a file open
    double volume = 1.0;
    QVariantMap metadata; // empty with nothing open

    friend bool operator==(const MprisState&, const MprisState&) = default;
};

// The object path that is the id of the track numbered `track`.
QString TrackPath(unsigned track);
// `track` numbers the opens, for the track's id.
MprisState StateOf(const TMediaPlayer& player, unsigned track);
// The Player interface's properties that differ from `before` to `after`, by name.
QVariantMap ChangedProperties(const MprisState& before, const MprisState& after);

} // namespace vcl
