// libFuzzer target: any bytes, as a file the player is asked to open. First
// the decoder the bytes choose is driven as the playback thread drives it,
// then the player is driven as a user can drive it. Every file ends in audio
// or in an mci::Error (a DecodeError is one); a crash, a read past a buffer, a wait
// that never ends or another exception is a fault.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Contract.h"
#include "DecoderExercise.h"
#include "PlayerExercise.h"
#include "mci/Error.h"
#include "mci/decoders/OpenMedia.h"

namespace {

// The input lives in one memory file for the whole run; mci opens it by path
// (/proc/self/fd/N) like any file on disk, without touching the disk.
class MemoryFile {
public:
    MemoryFile() : fd_(memfd_create("fuzz-media", 0)), path_("/proc/self/fd/" + std::to_string(fd_))
    {
        if (fd_ < 0) {
            std::perror("memfd_create");
            std::exit(1);
        }
    }
    ~MemoryFile() { close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    const std::string& Hold(const std::uint8_t* data, std::size_t size)
    {
        if (ftruncate(fd_, 0) != 0 || pwrite(fd_, data, size, 0) != static_cast<ssize_t>(size)) {
            std::perror("writing the memory file");
            std::exit(1);
        }
        return path_;
    }

private:
    int fd_;
    std::string path_;
};

// False when the file cannot be opened at all, which the player would only find again.
bool DriveTheDecoder(const std::string& path)
{
    mci::OpenedMedia media;
    try {
        media = mci::OpenMedia(path);
    } catch (const mci::Error&) {
        return false;
    }
    if (media.decoder_name.empty() || !media.decoder)
        fuzz::Fault("OpenMedia returned without a decoder");
    try {
        fuzz::ExerciseDecoder(*media.decoder);
    } catch (const mci::Error&) {
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static MemoryFile file;
    const std::string& path = file.Hold(data, size);
    // The seek point comes from the last byte, which mutations reach as readily as any.
    if (DriveTheDecoder(path))
        fuzz::ExercisePlayer(path, data[size - 1]);
    return 0;
}
