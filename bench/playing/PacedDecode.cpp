// paced_decode FILE
// Decodes an MPEG audio file with libmpg123 in 250 ms chunks, each when real
// time reaches it, as a player that keeps nothing ahead would, and writes
// nothing: its CPU is what decoding alone costs at the pace of playing. Ends
// at the end of the file (status 0) or on a signal; status 1 with the reason
// when libmpg123 cannot open or decode the file.

#include <mpg123.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kChunk = std::chrono::milliseconds(250);

struct Release {
    void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};
using Handle = std::unique_ptr<mpg123_handle, Release>;

int Fail(const char* file, const char* reason)
{
    std::fprintf(stderr, "paced_decode: %s: %s\n", file, reason);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: paced_decode FILE\n");
        return 2;
    }
    Handle handle(mpg123_new(nullptr, nullptr));
    if (!handle)
        return Fail(argv[1], "libmpg123 has no decoder");
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    if (mpg123_open(handle.get(), argv[1]) != MPG123_OK)
        return Fail(argv[1], mpg123_strerror(handle.get()));
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(handle.get(), &rate, &channels, &encoding) != MPG123_OK)
        return Fail(argv[1], mpg123_strerror(handle.get()));
    const auto chunk_frames = static_cast<std::size_t>(rate / 4);
    std::vector<unsigned char> chunk(chunk_frames * static_cast<std::size_t>(channels) * 2);
    for (auto due = Clock::now();; due += kChunk) {
        std::this_thread::sleep_until(due);
        std::size_t bytes = 0;
        const int result = mpg123_read(handle.get(), chunk.data(), chunk.size(), &bytes);
        if (result == MPG123_DONE)
            return 0;
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT)
            return Fail(argv[1], mpg123_strerror(handle.get()));
    }
}
