#pragma once

#include <stdexcept>
#include <string>

namespace mci {

// Every failure of the media control interface. The message names the file
// and says what is wrong with it in words the user can act on (every text is
// in mci/Messages.h); kind() lets the caller react without parsing the text.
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

    Error(Kind kind, const std::string& message);

    Kind kind() const noexcept { return kind_; }

private:
    Kind kind_;
};

} // namespace mci
