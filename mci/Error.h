#pragma once

#include <stdexcept>
#include <string>

namespace mci {

// What went wrong, for a caller that reacts to it.
enum class ErrorKind {
    FileMissing,        // no such file (or no file name at all)
    IsDirectory,        // the name is a folder
    NoPermission,       // the file may not be read
    NotAudio,           // not a format this player knows
    Damaged,            // a known format, but nothing in it can be played
    NoOutput,           // no audio output device could be opened
    OutputNotAnswering, // a sound server is there but did not answer in time
    NotOpen,            // a playback command while no file is open
    Other,              // anything else (read errors and the like)
};

// Every failure of the media control interface. The message is the bare
// cause, in words the user can act on (every text is in mci/Messages.h): it
// names no file, since the caller knows which file it asked about and puts
// the name in front, once. Kind() lets the caller react without parsing the
// text.
class Error : public std::runtime_error {
public:
    Error(ErrorKind kind, const std::string& cause);

    ErrorKind Kind() const noexcept { return kind_; }

private:
    ErrorKind kind_;
};

} // namespace mci
