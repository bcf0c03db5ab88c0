#pragma once

#include <stdexcept>
#include <string>

namespace mci {

// What went wrong, for a caller that reacts to it.
enum class ErrorKind {
    FileMissing,  // no such file (or no file name at all)
    IsDirectory,  // the name is a folder
    NoPermission, // the file may not be read
    NotAudio,     // not a format this player knows
    Damaged,      // a known format, but nothing in it can be played
    NoOutput,     // no audio output device could be opened
    OutputNotAnswering, // a sound server is there but did not answer in time
    NotOpen,      // a playback command while no file is open
    Other,        // anything else (read errors and the like)
};

// Every failure of the media control interface. The message says what is
// wrong in words the user can act on (every text is in mci/Messages.h), and
// one about a file leads with the file's name. Kind() and Path() let the
// caller react, and tell whether a file is named, without parsing the text.
class Error : public std::runtime_error {
public:
    // About no file: no sound output, nothing open, no file name given.
    Error(ErrorKind kind, const std::string& message);
    // About the file at path, which the message leads with.
    Error(ErrorKind kind, std::string path, const std::string& message);

    ErrorKind Kind() const noexcept { return kind_; }
    // The file the error is about; empty when it is about none.
    const std::string& Path() const noexcept { return path_; }

private:
    ErrorKind kind_;
    std::string path_;
};

} // namespace mci
