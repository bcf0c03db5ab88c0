#include "mci/Messages.h"

#include <string>

namespace mci::msg {

std::string NoFileName() { return "No file name was given."; }

std::string FileMissing() { return "the file does not exist (it may have been moved or deleted)."; }

std::string NoPermission() { return "permission denied; you are not allowed to read this file."; }

std::string IsDirectory() { return "this is a folder, not an audio file."; }

std::string NotRegularFile() { return "this is a device or pipe, not an audio file this player can play."; }

// With the cause "Permission denied" this reads "the file cannot be opened (Permission denied).",
// the closing stop being added here.
std::string CannotOpen(const std::string& cause) { return "the file cannot be opened (" + cause + ")."; }

std::string CannotRead(const std::string& cause) { return "the file cannot be read (" + cause + ")."; }

std::string EmptyFile() { return "the file is empty (0 bytes); it was damaged or not copied completely."; }

std::string TagWithoutAudio()
{
    return "the file has an MP3 tag but no playable MPEG audio after it; it is damaged or incomplete.";
}

std::string NotAudio()
{
    // The formats are listed by hand, so this sentence must change whenever the set of playable
    // formats does.
    return "this is not an audio file this player can play "
           "(it is neither MPEG audio nor WAV, AIFF, FLAC or Ogg).";
}

std::string NoMpegFrame() { return "no playable MPEG audio frame was found; the file is damaged or incomplete."; }

std::string Mp3DecoderNotStarted() { return "the MP3 decoder could not be started."; }

std::string Mp3CannotOpen(const std::string& cause) { return "the MP3 stream cannot be opened (" + cause + ")."; }

std::string SoundFileCannotOpen(const std::string& container, const std::string& cause)
{
    // The container follows "this" directly, so it must be a bare name without an article: "WAV"
    // gives "this WAV file cannot be played".
    return "this " + container + " file cannot be played (" + cause + "); it may be damaged.";
}

std::string SoundFileWithoutAudio(const std::string& container)
{
    return "this " + container + " file holds no audio.";
}

std::string UnplayableFormat(int rate, int channels)
{
    // Nothing is compared here: the numbers are printed as given, and the caller must already have
    // found them too large.
    return "the file says its sound has " + std::to_string(rate) + " samples a second in " + std::to_string(channels) +
           " channels, more than any sound output plays; the file is damaged.";
}

std::string Mp3CannotDecode(const std::string& cause)
{
    return "the MP3 stream cannot be decoded further (" + cause + ").";
}

std::string Mp3CannotSeek(const std::string& cause) { return "cannot seek in the MP3 stream (" + cause + ")."; }

std::string AudioCannotDecode(const std::string& cause)
{
    return "the audio cannot be decoded further (" + cause + "); the file may be damaged.";
}

std::string AudioCannotSeek(const std::string& cause) { return "cannot seek in the audio (" + cause + ")."; }

std::string AudioPartlyLost()
{
    // Takes no reason, unlike AudioCannotDecode, and speaks of playing in the past tense, so it
    // suits a file whose decodable part has already been played.
    return "part of the audio is damaged or missing (the file may be cut short); "
           "what could be decoded was played.";
}

std::string FileShrank()
{
    return "the file was changed while it was playing (it is shorter than when it was opened); "
           "playback has stopped. Open it again to play what it holds now.";
}

std::string NotOpen() { return "No file is open: open an audio file first."; }

std::string PlaybackCannotStart(const std::string& cause)
{
    return "The player cannot start playing (" + cause + "); the system may be short of resources.";
}

std::string NoSoundOutput()
{
    return "No audio output available: neither a sound server nor a sound device can be used here.";
}

std::string NoSoundServer(const std::string& cause)
{
    // Claims two failures, the server's and that of opening a device directly, so it is true only
    // after both ways have failed. The cause explains the server's part alone.
    return "No audio output available: no sound server answers (" + cause +
           "), and no sound device can be opened directly. Check that PulseAudio or PipeWire is running.";
}

std::string SoundServerRefused(const std::string& cause)
{
    // For a server that did answer but said no, hence the advice about settings rather than about
    // whether a server is running.
    return "No audio output available: the sound server refused to play (" + cause +
           "). Check the sound settings of the desktop.";
}

std::string NoSoundSystem(const std::string& cause)
{
    return "No audio output available: no sound system could be started (" + cause +
           "). Check that a sound device or sound server is running.";
}

std::string SoundDeviceCannotOpen(const std::string& cause)
{
    return "No audio output available: the sound device cannot be opened (" + cause +
           "). Check that a sound device is connected and not in use.";
}

std::string SoundDeviceLost()
{
    return "The audio output device was lost (disconnected or its sound server stopped); playback has stopped.";
}

std::string SoundServerStopped(int seconds)
{
    // For a stream already playing, as "playback has stopped" says; SoundServerNotAnswering is its
    // counterpart for an output that never opened. The number is written as plain digits: 5 gives
    // "for 5 seconds".
    return "The sound server (PulseAudio or PipeWire) stopped answering for " + std::to_string(seconds) +
           " seconds; playback has stopped. Restart the sound server, or log out and in again, then press Play.";
}

std::string SoundServerNotAnswering(int seconds)
{
    return "No audio output available: the sound server (PulseAudio or PipeWire) did not answer within " +
           std::to_string(seconds) + " seconds. Restart the sound server, or log out and in again, then press Play.";
}

std::string DecoderModuleCannotLoad(const std::string& file, const std::string& cause)
{
    return "the decoders' module " + file + " cannot be loaded (" + cause + "). Reinstall the player.";
}

std::string DecoderModuleOtherVersion(const std::string& file, int version, int wanted)
{
    return "the decoders' module " + file + " is of version " + std::to_string(version) +
           ", and this player needs version " + std::to_string(wanted) + ". Reinstall the player.";
}

std::string DecoderModuleNotFound(const std::string& cause)
{
    return "the player cannot tell where its own file is (" + cause + "), and so where its decoders' module is.";
}

std::string OutputModuleCannotLoad(const std::string& file, const std::string& cause)
{
    return "No audio output available: the sound outputs' module " + file + " cannot be loaded (" + cause +
           "). Reinstall the player.";
}

std::string OutputModuleOtherVersion(const std::string& file, int version, int wanted)
{
    // Both versions are ints, so swapped arguments would compile and reverse the meaning. The
    // module's own comes first: 2 and 3 give "is of version 2, and this player needs version 3".
    return "No audio output available: the sound outputs' module " + file + " is of version " +
           std::to_string(version) + ", and this player needs version " + std::to_string(wanted) +
           ". Reinstall the player.";
}

std::string ProgramNotFound(const std::string& cause)
{
    return "No audio output available: the player cannot tell where its own file is (" + cause +
           "), and so where its sound outputs' module is.";
}

std::string UnknownSoundOutput(const std::string& variable, const std::string& value, const std::string& names)
{
    // The value stands in quotes so that an empty one or stray spaces can be seen. The names go in
    // as they are, so the caller joins them into a list that reads well after "Set it to".
    return "No audio output available: " + variable + " is set to \"" + value +
           "\", which names no sound output. Set it to " + names + ", or unset it to use the first output that works.";
}

std::string NamedSoundOutputFailed(const std::string& cause, const std::string& variable, std::string_view name)
{
    // Here the cause is a whole message that ends with its own full stop, so it leads and the rest
    // follows after a space. The name is copied into a std::string because a string_view cannot be
    // joined to a string with + in C++20.
    return cause + " Only the " + std::string(name) + " output was tried, as " + variable + " asks; unset " + variable +
           " to try every sound output.";
}

} // namespace mci::msg
