// libFuzzer target: any bytes, as a file the player is asked to open. The
// device is chosen from the bytes and the first seconds are decoded, then a
// seek and the length scan run. Every file ends in audio or in an mci::Error
// or DecodeError; a crash, a read past a buffer or another exception is a fault.

#include "mci/Error.h"
#include "mci/decoders/Decoder.h"
#include "mci/probe/DeviceChooser.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stop_token>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t kDecodeSeconds = 3;
constexpr std::size_t kBlockFrames = 1024;
// Bounds the work on a header that claims an absurd rate or channel count.
constexpr int kMaxReads = 64;

[[noreturn]] void Fault(const char* what)
{
    std::fprintf(stderr, "decoder broke its contract: %s\n", what);
    std::abort();
}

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

std::int64_t ReadFrames(mci::Decoder& decoder, std::int64_t wanted)
{
    const mci::Format format = decoder.format();
    std::vector<std::int16_t> block(kBlockFrames * static_cast<std::size_t>(format.channels));
    std::int64_t total = 0;
    for (int reads = 0; reads < kMaxReads && total < wanted; ++reads) {
        const std::size_t got = decoder.Read(block);
        if (got == 0)
            break;
        if (got > kBlockFrames)
            Fault("Read returned more frames than fit the buffer");
        total += static_cast<std::int64_t>(got);
    }
    return total;
}

void Exercise(mci::Decoder& decoder)
{
    const mci::Format format = decoder.format();
    if (format.rate <= 0 || format.channels <= 0)
        Fault("an opened stream reports no rate or no channels");
    const mci::Length length = decoder.length();
    if (length.frames < 0)
        Fault("negative length");

    ReadFrames(decoder, kDecodeSeconds * format.rate);
    decoder.Seek(length.frames / 2);
    ReadFrames(decoder, static_cast<std::int64_t>(kBlockFrames));
    decoder.Seek(0);
    ReadFrames(decoder, static_cast<std::int64_t>(kBlockFrames));

    if (const auto scanned = decoder.ScanLength(std::stop_token{}); scanned && *scanned < 0)
        Fault("the length scan counted a negative number of frames");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static MemoryFile file;
    const std::string& path = file.Hold(data, size);
    try {
        mci::OpenedMedia media = mci::OpenMedia(path);
        if (media.device == mci::Device::None || !media.decoder)
            Fault("OpenMedia returned without a device");
        Exercise(*media.decoder);
    } catch (const mci::Error&) {
    } catch (const mci::DecodeError&) {
    }
    return 0;
}
