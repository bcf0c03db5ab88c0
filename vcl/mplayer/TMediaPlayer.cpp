#include "vcl/mplayer/TMediaPlayer.h"

#include "mci/Player.h"
#include "vcl/classes/PropertyTable.h"
#include "vcl/mplayer/internal/MPButtonBar.h"
#include "vcl/mplayer/MPButtonRules.h"
#include "vcl/mplayer/MPDeviceError.h"
#include "vcl/mplayer/internal/MPEventBridge.h"

TMediaPlayer::TMediaPlayer(TComponent* AOwner)
    : TControl(AOwner),
      // The decoders are not needed to start; they load once the window is up.
      bar_(MakeWidget<vcl::MPButtonBar>([this](TMPBtnType button) { Click(button); },
                                        [] { mci::Player::LoadDecodersAhead(); })),
      bridge_(std::make_unique<vcl::MPEventBridge>(
          [this](mci::Event event, const std::string& message) { DeviceEvent(event, message); })),
      player_(std::make_unique<mci::Player>(bridge_.get()))
{
    RefreshButtons();
}

TMediaPlayer::~TMediaPlayer() = default;

// Every command leaves the buttons showing the mode it ends in, also when it fails.
template <class Command>
void TMediaPlayer::Run(Command command)
{
    // A destructor does this so that it runs on return and on a throw alike, including exceptions
    // the catch below does not translate.
    struct Refresh {
        TMediaPlayer& player;
        ~Refresh() { player.RefreshButtons(); }
    } refresh{*this};
    try {
        command();
    } catch (const mci::Error& error) {
        throw vcl::DeviceError(openFile_.IsEmpty() ? FileName : openFile_, error);
    }
}

// `what` is the command as the error message words it.
mci::Player& TMediaPlayer::OpenedPlayer(const char* what)
{
    if (player_->CurrentMode() == mci::Mode::NotReady)
        throw vcl::NoFileOpen(what);
    return *player_;
}

// Also runs with nothing open, since Open and SetOutputs call it without asking the mode.
void TMediaPlayer::CloseDevice() noexcept
{
    player_->Close();
    bridge_->NewSession();
    openFile_ = AnsiString();
}

void TMediaPlayer::Open()
{
    Run([this] {
        CloseDevice();
        player_->Open(FileName.str());
        openFile_ = FileName;
        ++opens_;
    });
}

void TMediaPlayer::Close()
{
    Run([this] { CloseDevice(); });
}

void TMediaPlayer::Play()
{
    Run([this] {
        mci::Player& player = OpenedPlayer("play");
        // Played to the end (or sent there by Next): Play starts again rather than end at once.
        const bool restart = player.CurrentMode() == mci::Mode::Stopped && player.PositionMs() >= player.LengthMs();
        if (restart)
            player.SeekToStart();
        player.Play();
        if (restart)
            TellMoved();
    });
}

void TMediaPlayer::Pause()
{
    Run([this] {
        mci::Player& player = OpenedPlayer("pause");
        // A second Pause resumes, which is why the button stays enabled while paused.
        if (player.CurrentMode() == mci::Mode::Paused)
            player.Resume();
        else
            player.Pause();
    });
}

void TMediaPlayer::Stop()
{
    Run([this] { OpenedPlayer("stop").Stop(); });
}

void TMediaPlayer::Next()
{
    Run([this] {
        OpenedPlayer("go to the end").SeekToEnd();
        TellMoved();
    });
}

void TMediaPlayer::Previous()
{
    Run([this] {
        OpenedPlayer("go to the start").SeekToStart();
        TellMoved();
    });
}

void TMediaPlayer::SetPosition(std::int64_t ms)
{
    Run([this, ms] {
        OpenedPlayer("go to another place").Seek(ms);
        TellMoved();
    });
}

// Told once the buttons show where the command ended, so the listener sees the mode it left.
void TMediaPlayer::TellMoved() noexcept
{
    RefreshButtons();
    if (listener_)
        listener_->PositionMoved();
}

void TMediaPlayer::Step() { Refuse("step forward"); }
void TMediaPlayer::Back() { Refuse("step back"); }
void TMediaPlayer::StartRecording() { Refuse("record"); }
void TMediaPlayer::Eject() { Refuse("eject"); }

// What no file of this device can do: with nothing open that is said first.
void TMediaPlayer::Refuse(const char* what)
{
    Run([this, what] {
        OpenedPlayer(what);
        throw vcl::CannotDo(openFile_, what);
    });
}

void TMediaPlayer::Click(TMPBtnType button)
{
    switch (button) {
    case btPlay: return Play();
    case btPause: return Pause();
    case btStop: return Stop();
    case btNext: return Next();
    case btPrev: return Previous();
    case btStep: return Step();
    case btBack: return Back();
    case btRecord: return StartRecording();
    case btEject: return Eject();
    }
}

// Goes through the bar rather than straight to Click, and ignores a button that is hidden or
// disabled without raising an error.
void TMediaPlayer::Press(TMPBtnType button)
{
    if (Contains(PressableButtons(), button))
        bar_->Press(button);
}

// With 7 visible (Play, Pause, Stop) and 25 enabled (Play, Next, Prev) this gives 1, Play alone.
TButtonSet TMediaPlayer::PressableButtons() const noexcept { return visible_ & bar_->Enabled(); }

TMPModes TMediaPlayer::Mode() const
{
    switch (player_->CurrentMode()) {
    case mci::Mode::NotReady: return mpNotReady;
    case mci::Mode::Stopped: return mpStopped;
    case mci::Mode::Playing: return mpPlaying;
    case mci::Mode::Paused: return mpPaused;
    }
    return mpNotReady;
}

std::int64_t TMediaPlayer::Position() const { return player_->PositionMs(); }
std::int64_t TMediaPlayer::Length() const { return player_->LengthMs(); }

void TMediaPlayer::SetVolume(double volume)
{
    player_->SetVolume(volume);
    if (listener_)
        listener_->Changed();
}

double TMediaPlayer::Volume() const { return player_->Volume(); }

TMPTrackTags TMediaPlayer::TrackTags() const
{
    const mci::Tags& tags = player_->FileTags();
    TMPTrackTags track{AnsiString(tags.title), {}, AnsiString(tags.album), tags.track};
    for (const std::string& artist : tags.artists)
        track.artists.emplace_back(artist);
    return track;
}

void TMediaPlayer::SetVisibleButtons(TButtonSet buttons)
{
    // Drops bits that stand for no button: the mask is 511, so 0x201 becomes 1.
    visible_ = buttons & kAllMPButtons;
    RefreshButtons();
}

void TMediaPlayer::SetEnabledButtons(TButtonSet buttons)
{
    enabled_ = buttons & kAllMPButtons;
    RefreshButtons();
}

void TMediaPlayer::SetColoredButtons(TButtonSet buttons)
{
    colored_ = buttons & kAllMPButtons;
    RefreshButtons();
}

void TMediaPlayer::SetOutputs(std::unique_ptr<mci::OutputFactory> outputs)
{
    CloseDevice();
    // The old player goes before the new one is made, so the two never share the bridge. The file
    // it held is not opened again.
    player_.reset();
    player_ = std::make_unique<mci::Player>(bridge_.get(), std::move(outputs));
    RefreshButtons();
}

void TMediaPlayer::SetChangeListener(std::unique_ptr<vcl::MPChangeListener> listener)
{
    // Destroys the previous listener; the new one is first told at the next refresh, and null ends
    // the telling.
    listener_ = std::move(listener);
}

// Runs on the GUI thread, queued there by the bridge. But for a volume set in
// the server's mixer, the device has already stopped by itself; a failure is
// told to the user through the default handling.
void TMediaPlayer::DeviceEvent(mci::Event event, const std::string& message)
{
    RefreshButtons();
    if (event != mci::Event::EndOfMedia && event != mci::Event::VolumeChanged)
        throw vcl::DeviceError(openFile_, message);
}

// noexcept because Run calls it from a destructor, possibly while an exception is already on its
// way.
void TMediaPlayer::RefreshButtons() noexcept
{
    bar_->SetButtons(visible_, vcl::EnabledInMode(enabled_, Mode()), colored_);
    // Told after the bar is updated, so a listener that asks for PressableButtons gets the new
    // set.
    if (listener_)
        listener_->Changed();
}

const vcl::PropertyTable& TMediaPlayer::ClassProperties()
{
    static const vcl::PropertyTable table =
        vcl::PropertyTable(&TControl::ClassProperties())
            .Set("VisibleButtons", vcl::MPButtonNames(), &TMediaPlayer::SetVisibleButtons)
            .Set("EnabledButtons", vcl::MPButtonNames(), &TMediaPlayer::SetEnabledButtons)
            .Set("ColoredButtons", vcl::MPButtonNames(), &TMediaPlayer::SetColoredButtons);
    return table;
}
