#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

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

// Every failure of the media control interface. The message says what is
// wrong in words the user can act on (every text is in mci/Messages.h); one
// about a file leads with the file's name, given once. Kind() lets the
// caller react without parsing the text.
class Error : public std::runtime_error {
public:
    // About no file: no sound output, nothing open, no file name given.
    Error(ErrorKind kind, const std::string& cause);
    // About the file at path: the message is the file's name, then the cause.
    Error(ErrorKind kind, const std::string& path, const std::string& cause);

    ErrorKind Kind() const noexcept { return kind_; }
    // What is wrong, without the file's name in front.
    std::string_view Cause() const noexcept { return what() + cause_at_; }

private:
    ErrorKind kind_;
    std::size_t cause_at_ = 0;
};

} // namespace mci
