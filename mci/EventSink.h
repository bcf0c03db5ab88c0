#pragma once

#include <string>

namespace mci {

// What playback reports on its own, without being asked, and what its
// message is about.
enum class Event {
    EndOfMedia,    // played to the end; the player is Stopped at the end; no message
    DecodeFailed,  // the file could not be decoded further; the player is Stopped;
                   // the message is the decoder's, about the file, and names it not
    OutputLost,    // the audio device went away, or its server stopped answering;
                   // the player is Stopped; the message is about the device and names no file
    NoOutput,      // Play found no audio output to open; the player is Stopped;
                   // the message says why and names no file
    VolumeChanged, // the server's mixer set the stream's volume (Player::Volume); no message
};

// Receives playback events.
//
// Threading: OnMciEvent is called on the player's playback thread (never on
// the audio device's callback), while the owner's thread goes on with its
// own work. It must not call back into the Player: post the event to the
// owner's own thread and return.
//
// After Player::Close, Open or the Player's destructor has returned, no more
// events of the file that was open arrive; events already posted to the
// owner's queue before that are still on their way, so an owner that cares
// tags each posting with its own count of opens.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void OnMciEvent(Event event, const std::string& message) noexcept = 0;
};

} // namespace mci
