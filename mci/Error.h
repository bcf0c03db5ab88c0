#pragma once

#include <stdexcept>
#include <string>

namespace mci {

// Every failure of the media control interface. The message says what is
// wrong in words the user can act on (every text is in mci/Messages.h), and
// one about a file leads with the file's name. kind() and path() let the
// caller react, and tell whether a file is named, without parsing the text.
class Error : public std::runtime_error {
public:
    enum class Kind {
        FileMissing,  // no such file (or no file name at all)
        IsDirectory,  // the name is a folder
        NoPermission, // the file may not be read
        NotAudio,     // not a format this player knows
        Damaged,      // a known format, but nothing in it can be played
        NoOutput,     // no audio output device could be opened
        NotOpen,      // a playback command while no file is open
        Other,        // anything else (read errors and the like)
    };

    // About no file: no sound output, nothing open, no file name given.
    Error(Kind kind, const std::string& message);
    // About the file at path, which the message leads with.
    Error(Kind kind, std::string path, const std::string& message);

    Kind kind() const noexcept { return kind_; }
    // The file the error is about; empty when it is about none.
    const std::string& path() const noexcept { return path_; }

private:
    Kind kind_;
    std::string path_;
};

} // namespace mci
