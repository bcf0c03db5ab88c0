#include "vcl/mpris/MprisPlayerAdaptor.h"

#include "vcl/forms/GuardedCalls.h"
#include "vcl/mplayer/TMediaPlayer.h"
#include "vcl/mpris/MprisLink.h"
#include "vcl/system/Messages.h"

#include <QDBusError>

#include <algorithm>

namespace vcl {
namespace {

constexpr qlonglong kMicrosecondsPerMs = 1000;

} // namespace

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisLink& link) : QDBusAbstractAdaptor(&link), link_(link) {}

QString MprisPlayerAdaptor::PlaybackStatus() const { return link_.State().status; }
QVariantMap MprisPlayerAdaptor::Metadata() const { return link_.State().metadata; }
qlonglong MprisPlayerAdaptor::Position() const { return qlonglong{link_.Player().Position()} * kMicrosecondsPerMs; }
bool MprisPlayerAdaptor::CanPlay() const { return link_.State().canPlay; }
bool MprisPlayerAdaptor::CanPause() const { return link_.State().canPause; }
bool MprisPlayerAdaptor::CanGoNext() const { return link_.State().canGoNext; }
bool MprisPlayerAdaptor::CanGoPrevious() const { return link_.State().canGoPrevious; }
bool MprisPlayerAdaptor::CanSeek() const { return link_.State().canSeek; }
double MprisPlayerAdaptor::Volume() const { return link_.Player().Volume(); }

void MprisPlayerAdaptor::SetVolume(double volume)
{
    // At once, so that the caller's next look sees it: it raises no report.
    Guarded([&] { link_.Player().SetVolume(volume); });
}

void MprisPlayerAdaptor::Play()
{
    link_.Later([this] { link_.Player().Press(btPlay); });
}

void MprisPlayerAdaptor::Pause()
{
    link_.Later([this] {
        // The mode is read when the closure runs, not when the call arrives.
        if (link_.Player().Mode() == mpPlaying)
            link_.Player().Press(btPause);
    });
}

void MprisPlayerAdaptor::PlayPause()
{
    link_.Later([this] { link_.Player().Press(link_.Player().Mode() == mpPlaying ? btPause : btPlay); });
}

void MprisPlayerAdaptor::Stop()
{
    link_.Later([this] { link_.Player().Press(btStop); });
}
void MprisPlayerAdaptor::Next()
{
    link_.Later([this] { link_.Player().Press(btNext); });
}
void MprisPlayerAdaptor::Previous()
{
    link_.Later([this] { link_.Player().Press(btPrev); });
}

void MprisPlayerAdaptor::Seek(qlonglong offset)
{
    link_.Later([this, offset] {
        TMediaPlayer& player = link_.Player();
        if (player.Mode() == mpNotReady)
            return;
        const qlonglong target = std::max<qlonglong>(0, player.Position() + offset / kMicrosecondsPerMs);
        player.SetPosition(target);
    });
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& track, qlonglong position)
{
    link_.Later([this, track, position] {
        TMediaPlayer& player = link_.Player();
        if (player.Mode() == mpNotReady || track.path() != link_.TrackId() || position < 0 ||
            position > qlonglong{player.Length()} * kMicrosecondsPerMs)
            return;
        player.SetPosition(position / kMicrosecondsPerMs);
    });
}

void MprisPlayerAdaptor::OpenUri(const QString&, const QDBusMessage& call)
{
    // Keeps Qt from sending its own empty reply when the slot returns, so the error is the one
    // answer.
    call.setDelayedReply(true);
    link_.Send(call.createErrorReply(QDBusError::NotSupported, QString::fromStdString(msg::OpensNoUri())));
}

} // namespace vcl
