#include "mci/Player.h"

#include <algorithm>
#include <cmath>

#include "mci/Messages.h"
#include "mci/decoders/DecoderModule.h"
#include "mci/outputs/OutputTable.h"
#include "mci/playback/Milliseconds.h"
#include "mci/playback/Session.h"
#include "mci/tags/StreamName.h"

namespace mci {

Player::Player(EventSink* sink, std::unique_ptr<OutputFactory> outputs)
    : sink_(sink), outputs_(outputs ? std::move(outputs) : std::make_unique<SystemOutputFactory>())
{
}

Player::~Player() { Close(); }

void Player::LoadDecodersAhead() noexcept { mci::LoadDecodersAhead(); }

void Player::Open(const std::string& path)
{
    Close();
    OpenedMedia media = OpenMediaThroughModule(path);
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

void Player::Seek(std::int64_t ms) { OpenedSession().Seek(ms); }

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
