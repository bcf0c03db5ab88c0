#pragma once

#include <atomic>
#include <memory>
#include <mpg123.h>

#include "mci/io/ByteRange.h"
#include "mci/io/File.h"

namespace mci {

// What libmpg123 reads through: one range of a shared File, with its own
// position. Reads fail once cancel is set, so a long seek or scan ends soon,
// and once the file turns out shorter than the range, so a file cut while it
// plays is not taken for one played to its end.
class RangeReader {
public:
    RangeReader(std::shared_ptr<const File> file, ByteRange range, const std::atomic<bool>& cancel);

    static mpg123_ssize_t Read(void* self, void* buffer, size_t bytes);
    static off_t Seek(void* self, off_t offset, int whence);
    // Whether a read found the file shorter than it was when it was opened.
    bool shrunk() const noexcept { return shrunk_; }

private:
    std::shared_ptr<const File> file_;
    ByteRange range_;
    const std::atomic<bool>& cancel_;
    std::int64_t position_ = 0;
    bool shrunk_ = false;
};

// Owns one mpg123_handle, set up for this player: gapless, quiet, resyncing
// over damage without limit, 16-bit output. Unless trust_length_header, the
// length a Xing/Info header or an ID3v2 TLEN frame gives is ignored. Open()
// makes it read from reader, which must outlive the handle.
class Mpg123Handle {
public:
    Mpg123Handle(const std::string& path, bool trust_length_header);
    ~Mpg123Handle();
    Mpg123Handle(const Mpg123Handle&) = delete;
    Mpg123Handle& operator=(const Mpg123Handle&) = delete;

    mpg123_handle* get() const noexcept { return handle_; }
    // Throws Error(Damaged) when the stream cannot be opened.
    void Open(RangeReader& reader);
    // Keeps the output at rate and channels from now on, whatever frames follow.
    void FixFormat(long rate, int channels);
    std::string LastError() const;

private:
    std::string path_;
    mpg123_handle* handle_;
};

} // namespace mci
