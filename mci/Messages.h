#pragma once

#include <string>
#include <string_view>

// Every text the media control interface puts in an Error or an event, in one
// place. Each function is named for the fault and takes the facts (the
// decoder's or the sound system's own reason) and gives what is wrong in words
// a user can act on. Those about a file name no file: the control that asked
// about the file puts its name in front, so it is said once.
//
// mci keeps its own table rather than handing bare facts up for the
// component library to word: mci knows nothing above it, its messages are
// complete where they are raised, and its tests check the words the user
// will read. Error::Kind() is there for callers that react to a fault; the
// text is only ever shown.

namespace mci::msg {

// ---- Opening a file ----
std::string NoFileName();
std::string FileMissing();
std::string NoPermission();
std::string IsDirectory();
std::string NotRegularFile();
// `cause` is the system's reason, as strerror gives it.
std::string CannotOpen(const std::string& cause);
std::string CannotRead(const std::string& cause);

// ---- What the file holds ----
std::string EmptyFile();
std::string TagWithoutAudio();
std::string NotAudio();
std::string NoMpegFrame();
std::string Mp3DecoderNotStarted();
// `cause` is libmpg123's or libsndfile's own reason.
std::string Mp3CannotOpen(const std::string& cause);
std::string SoundFileCannotOpen(const std::string& container, const std::string& cause);
std::string SoundFileWithoutAudio(const std::string& container);
// The header asks for more samples a second or more channels than any sound output plays.
std::string UnplayableFormat(int rate, int channels);

// ---- While playing ----
std::string Mp3CannotDecode(const std::string& cause);
std::string Mp3CannotSeek(const std::string& cause);
std::string AudioCannotDecode(const std::string& cause);
std::string AudioCannotSeek(const std::string& cause);
// Frames were damaged or missing (the file cut short); what could be decoded was played.
std::string AudioPartlyLost();
// The file is shorter than it was when it was opened: cut or overwritten meanwhile.
std::string FileShrank();

// ---- Commands ----
std::string NotOpen();
// `cause` is the system's reason, as strerror gives it.
std::string PlaybackCannotStart(const std::string& cause);

// ---- The decoders' module ----
// `file` could not be loaded: `cause` is the dynamic loader's reason.
std::string DecoderModuleCannotLoad(const std::string& file, const std::string& cause);
// The module `file` hands over its decoders in the layout `version`, not the `wanted` one.
std::string DecoderModuleOtherVersion(const std::string& file, int version, int wanted);
// The running executable's path, beside which the decoders' module lies, cannot be read (`cause`).
std::string DecoderModuleNotFound(const std::string& cause);

// ---- Sound output ----
// `cause` is the sound server's, or SDL's, own reason.
std::string NoSoundOutput();
std::string NoSoundServer(const std::string& cause);
std::string SoundServerRefused(const std::string& cause);
std::string NoSoundSystem(const std::string& cause);
std::string SoundDeviceCannotOpen(const std::string& cause);
std::string SoundDeviceLost();
// The server took the stream but then stopped answering for longer than `seconds`.
std::string SoundServerStopped(int seconds);
// The server is there (its socket takes a connection) but does not answer.
std::string SoundServerNotAnswering(int seconds);
// The sound outputs' module `file` could not be loaded: `cause` is the dynamic loader's reason.
std::string OutputModuleCannotLoad(const std::string& file, const std::string& cause);
// The module `file` hands over its drivers in the layout `version`, not the `wanted` one.
std::string OutputModuleOtherVersion(const std::string& file, int version, int wanted);
// The running executable's path, beside which the outputs' module lies, cannot be read (`cause`).
std::string ProgramNotFound(const std::string& cause);
// The environment variable `variable` names `value`, none of the outputs `names` gives.
std::string UnknownSoundOutput(const std::string& variable, const std::string& value, const std::string& names);
// Only the output `name` was tried, as `variable` asks, and it failed for `cause` (its own whole message).
std::string NamedSoundOutputFailed(const std::string& cause, const std::string& variable, std::string_view name);

} // namespace mci::msg
