#include "vcl/mpris/MprisState.h"

#include "vcl/classes/internal/QtString.h"
#include "vcl/filectrl/filesystem/PathNames.h"
#include "vcl/mplayer/MPButtonRules.h"
#include "vcl/mplayer/TMediaPlayer.h"
#include "vcl/mpris/FileUrl.h"
#include "vcl/system/ProgramIdentity.h"

#include <QDBusObjectPath>

namespace vcl {
namespace {

QString StatusOf(TMPModes mode)
{
    switch (mode) {
    case mpPlaying: return QStringLiteral("Playing");
    case mpPaused: return QStringLiteral("Paused");
    default: return QStringLiteral("Stopped");
    }
}

// What the desktop may offer: the buttons that can be pressed now and, with
// a file open, those its other modes allow. The interface wants CanPlay and
// CanPause to hold for the track, not for the moment, and clients read them
// so: with CanPlay false while playing, playerctl refuses to stop the player.
TButtonSet Offered(const TMediaPlayer& player)
{
    TButtonSet offered = player.PressableButtons();
    if (player.Mode() != mpNotReady) {
        TButtonSet anyMode = ButtonsForMode(mpStopped) | ButtonsForMode(mpPlaying) | ButtonsForMode(mpPaused);
        offered |= player.VisibleButtons() & player.EnabledButtons() & anyMode;
    }
    return offered;
}

// The tags' fields where they give them; the file's name stands for a title they lack.
void AddTags(QVariantMap& metadata, const TMPTrackTags& tags, const std::string& path)
{
    metadata.insert(QStringLiteral("xesam:title"),
                    tags.title.IsEmpty() ? DisplayName(LastName(path)) : ToQString(tags.title));
    QStringList artists;
    for (const AnsiString& artist : tags.artists)
        artists << ToQString(artist);
    if (!artists.isEmpty())
        metadata.insert(QStringLiteral("xesam:artist"), artists);
    if (!tags.album.IsEmpty())
        metadata.insert(QStringLiteral("xesam:album"), ToQString(tags.album));
    if (tags.track > 0)
        metadata.insert(QStringLiteral("xesam:trackNumber"), tags.track);
}

QVariantMap MetadataOf(const TMediaPlayer& player, unsigned track)
{
    const std::string& path = player.OpenedFile().str();
    if (path.empty())
        return {};
    constexpr qlonglong microsecondsPerMs = 1000;
    QVariantMap metadata{
        {QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(TrackPath(track)))},
        {QStringLiteral("mpris:length"), qlonglong{player.Length()} * microsecondsPerMs},
        {QStringLiteral("xesam:url"), FileUrl(path)},
    };
    AddTags(metadata, player.TrackTags(), path);
    return metadata;
}

} // namespace

// Under the program's own root, so that no other player's ids can be taken for ours.
QString TrackPath(unsigned track)
{
    return QStringLiteral("/%1/track/%2").arg(ToQString(AnsiString(Program().busName))).arg(track);
}

MprisState StateOf(const TMediaPlayer& player, unsigned track)
{
    TButtonSet buttons = Offered(player);
    return {StatusOf(player.Mode()),   Contains(buttons, btPlay), Contains(buttons, btPause),
            Contains(buttons, btNext), Contains(buttons, btPrev), player.Mode() != mpNotReady,
            player.Volume(),           MetadataOf(player, track)};
}

QVariantMap ChangedProperties(const MprisState& before, const MprisState& after)
{
    QVariantMap changed;
    auto note = [&](const char* name, const auto& was, const auto& is) {
        if (was != is)
            changed.insert(QString::fromLatin1(name), QVariant::fromValue(is));
    };
    note("PlaybackStatus", before.status, after.status);
    note("CanPlay", before.canPlay, after.canPlay);
    note("CanPause", before.canPause, after.canPause);
    note("CanGoNext", before.canGoNext, after.canGoNext);
    note("CanGoPrevious", before.canGoPrevious, after.canGoPrevious);
    note("CanSeek", before.canSeek, after.canSeek);
    note("Volume", before.volume, after.volume);
    note("Metadata", before.metadata, after.metadata);
    return changed;
}

} // namespace vcl
