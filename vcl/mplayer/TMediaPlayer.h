#pragma once
// The media player control: a bar of push buttons (play, pause, stop, next,
// previous, ...) over one media device. Set FileName and call Open; the
// device is chosen from the file's contents. The control enables the buttons
// that make sense for the device's mode, within EnabledButtons; with nothing
// open that is none of them.
// Every failure is raised as EMCIDeviceError naming the file and the cause;
// one the device meets while playing is reported through the application's
// default handling, and the device is then stopped.

#include "vcl/forms/TControl.h"
#include "vcl/mplayer/MPChangeListener.h"
#include "vcl/mplayer/MPTrackTags.h"
#include "vcl/mplayer/MPTypes.h"

#include <cstdint>
#include <memory>

namespace mci {
class OutputFactory;
class Player;
enum class Event;
} // namespace mci
namespace vcl {
class MPButtonBar;
class MPEventBridge;
} // namespace vcl

class TMediaPlayer : public TControl {
public:
    explicit TMediaPlayer(TComponent* AOwner);
    ~TMediaPlayer() override;

    // The file Open opens: raw bytes, handed to the device unchanged.
    AnsiString FileName;

    // Closes what was open, then opens FileName, ready at its start and not playing.
    void Open();
    // Closes the device; does nothing when nothing is open.
    void Close();
    // Plays from the current position (from the start once at the end); resumes when paused.
    void Play();
    // Pauses; resumes when paused; does nothing when stopped.
    void Pause();
    // Stops, keeping the position.
    void Stop();
    // To the end of the medium: playback ends and the device is stopped there.
    void Next();
    // To the start of the medium; keeps playing if it was playing.
    void Previous();
    // To `ms` from the start, keeping the mode; at or past the length it is Next.
    void SetPosition(std::int64_t ms);
    // What this device cannot do: each raises EMCIDeviceError.
    void Step();
    void Back();
    void StartRecording();
    void Eject();
    // What pressing `button` does.
    void Click(TMPBtnType button);
    // What a person pressing `button` on the bar gets: nothing while it is hidden or disabled.
    void Press(TMPBtnType button);
    // The buttons a person can press now: shown and enabled.
    TButtonSet PressableButtons() const noexcept;

    TMPModes Mode() const;
    std::int64_t Position() const; // ms from the start; 0 with nothing open
    std::int64_t Length() const;   // ms; 0 with nothing open
    // The file the device holds; empty with nothing open.
    const AnsiString& OpenedFile() const noexcept { return openFile_; }
    // How many files Open has opened so far: each a new track, the same file again too.
    unsigned Opens() const noexcept { return opens_; }
    // The volume of what plays, 0.0 to 1.0 (clamped), on the sound server's
    // own stream where there is one; kept from file to file. A change made in
    // the server's mixer is told to the change listener and read here.
    void SetVolume(double volume);
    double Volume() const;
    // What the open file's tags say; empty fields with nothing open.
    TMPTrackTags TrackTags() const;

    TButtonSet VisibleButtons() const noexcept { return visible_; }
    TButtonSet EnabledButtons() const noexcept { return enabled_; }
    TButtonSet ColoredButtons() const noexcept { return colored_; }
    void SetVisibleButtons(TButtonSet buttons);
    void SetEnabledButtons(TButtonSet buttons);
    void SetColoredButtons(TButtonSet buttons);

    // Where the sound goes: the system's output unless given another here.
    // Closes what was open.
    void SetOutputs(std::unique_ptr<mci::OutputFactory> outputs);

    // The one listener told of every change from now on, owned by the player
    // and gone before the player's device; replaces any before it.
    void SetChangeListener(std::unique_ptr<vcl::MPChangeListener> listener);

    bool CanFocus() const override { return true; }
    // Only while one of its buttons can be pressed.
    bool AcceptsFocus() const override { return TControl::AcceptsFocus() && PressableButtons() != 0; }

    static const vcl::PropertyTable& ClassProperties();
    const vcl::PropertyTable& Properties() const override { return ClassProperties(); }

private:
    template <class Command>
    void Run(Command command);
    // The player, when a file is open; `what` names the command refused otherwise.
    mci::Player& OpenedPlayer(const char* what);
    void Refuse(const char* what);
    void CloseDevice() noexcept;
    void DeviceEvent(mci::Event event, const std::string& message);
    void RefreshButtons() noexcept;
    void TellMoved() noexcept;

    vcl::MPButtonBar* bar_;
    TButtonSet visible_ = kAllMPButtons;
    TButtonSet enabled_ = kAllMPButtons;
    TButtonSet colored_ = kAllMPButtons;
    AnsiString openFile_; // what the device holds, for messages; FileName may have moved on
    unsigned opens_ = 0;
    // The bridge outlives the player: the playback thread posts to it until the player is gone.
    std::unique_ptr<vcl::MPEventBridge> bridge_;
    std::unique_ptr<mci::Player> player_;
    // Last, so it goes before what it reads.
    std::unique_ptr<vcl::MPChangeListener> listener_;
};
