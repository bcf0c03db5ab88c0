#include "mci/Player.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "mci/Messages.h"
#include "mci/decoders/OpenMedia.h"
#include "mci/outputs/OutputTable.h"
#include "mci/playback/Session.h"
#include "mci/tags/StreamName.h"

namespace mci {
namespace {

// Whole seconds and the rest apart, so that no count of frames overflows:
// a decoder may report a length as large as its library's "unknown".
std::int64_t FramesToMs(std::int64_t frames, int rate)
{
    constexpr std::int64_t kMostMs = std::numeric_limits<std::int64_t>::max();
    const std::int64_t seconds = frames / rate;
    if (seconds > kMostMs / 1000 - 1)
        return kMostMs;
    return seconds * 1000 + frames % rate * 1000 / rate;
}

// Never more frames than ms * rate / 1000; as many as there can be when that overflows.
std::int64_t MsToFrames(std::int64_t ms, int rate)
{
    constexpr std::int64_t kMostFrames = std::numeric_limits<std::int64_t>::max();
    if (ms / 1000 > kMostFrames / rate - 1)
        return kMostFrames;
    return ms / 1000 * rate + ms % 1000 * rate / 1000;
}

} // namespace

Player::Player(EventSink* sink, std::unique_ptr<OutputFactory> outputs)
    : sink_(sink), outputs_(outputs ? std::move(outputs) : std::make_unique<SystemOutputFactory>())
{
}

Player::~Player() { Close(); }

void Player::Open(const std::string& path)
{
    Close();
    OpenedMedia media = OpenMedia(path);
    session_ =
        std::make_unique<Session>(std::move(media.decoder), StreamName(media.tags, path), volume_, *outputs_, sink_);
    tags_ = std::move(media.tags);
}

void Player::Close() noexcept
{
    if (session_)
        volume_ = session_->Volume();
    session_.reset();
    tags_ = Tags();
}

void Player::Play() { OpenedSession().Play(); }
void Player::Pause() { OpenedSession().Pause(); }
void Player::Resume() { OpenedSession().Resume(); }
void Player::Stop() { OpenedSession().Stop(); }
void Player::SeekToStart() { OpenedSession().Seek(0); }

void Player::SeekToEnd() { OpenedSession().SeekToEnd(); }

// A length still being counted is no bound: the decoder finds the end itself.
void Player::Seek(std::int64_t ms)
{
    Session& session = OpenedSession();
    const int rate = session.PcmFormat().rate;
    // Compared in milliseconds first, so no request is too large to convert.
    if (session.LengthKnown() && ms >= FramesToMs(session.LengthFrames(), rate)) {
        session.SeekToEnd();
    } else {
        session.Seek(MsToFrames(std::max<std::int64_t>(ms, 0), rate));
    }
}

// Not a number is no volume: it changes nothing.
void Player::SetVolume(double volume)
{
    if (std::isnan(volume))
        return;
    volume_ = std::clamp(volume, 0.0, 1.0);
    if (session_)
        session_->SetVolume(volume_);
}

double Player::Volume() const { return session_ ? session_->Volume() : volume_; }

Mode Player::CurrentMode() const { return session_ ? session_->CurrentMode() : Mode::NotReady; }

std::int64_t Player::PositionMs() const
{
    return session_ ? FramesToMs(session_->PositionFrames(), session_->PcmFormat().rate) : 0;
}

std::int64_t Player::LengthMs() const
{
    return session_ ? FramesToMs(session_->LengthFrames(), session_->PcmFormat().rate) : 0;
}

bool Player::LengthKnown() const { return session_ && session_->LengthKnown(); }

Session& Player::OpenedSession() const
{
    if (!session_)
        throw Error(ErrorKind::NotOpen, msg::NotOpen());
    return *session_;
}

} // namespace mci
