#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "mci/io/ByteRange.h"
#include "mci/io/File.h"

namespace mci {

enum class ReadStatus {
    Done,      // bytes were read: fewer than asked only at the end
    Failed,    // the system could not read the file
    Cancelled, // Cancel() was called
};

struct ReadResult {
    ReadStatus status = ReadStatus::Done;
    std::size_t bytes = 0; // at the front of the span; 0 unless Done
};

// What a decoder's library reads through: one range of a shared File, with a
// position of its own, moved by reads and seeks as a file descriptor's is
// (offsets count from the range's start). Each decoder's callbacks only put
// its results in the shape their library wants.
//
// It also keeps what its library may not be told: that the file turned out
// shorter than the range (cut or overwritten since it was opened), or that a
// read failed, either of which a library may take for the end of the file.
//
// Threading: one thread reads and seeks (the playback thread, or the scan
// thread for the scan's own cursor); Cancel and Cancelled may be called from
// any thread, the owner's when the file is closed.
class RangeCursor {
public:
    RangeCursor(std::shared_ptr<const File> file, ByteRange range);
    RangeCursor(const RangeCursor&) = delete;
    RangeCursor& operator=(const RangeCursor&) = delete;

    // Fills out from the position and moves past what it read. Failed and
    // Cancelled move nothing and set errno (ECANCELED for a cancel), as
    // read(2) does; Done leaves errno as it found it.
    ReadResult Read(std::span<std::byte> out) noexcept;
    // Moves to offset from whence (SEEK_SET, SEEK_CUR, SEEK_END) and gives the
    // new position. A target before the start is refused, as lseek(2) refuses
    // it: nothing, errno EINVAL, the position kept. Past the end is allowed;
    // reads there give no bytes.
    std::optional<std::int64_t> Seek(std::int64_t offset, int whence) noexcept;
    std::int64_t Tell() const noexcept { return position_; }
    bool AtEnd() const noexcept { return position_ >= range_.Size(); }
    std::int64_t Size() const noexcept { return range_.Size(); }

    // Every read from now on is Cancelled, so that a long seek or scan in the
    // library ends soon.
    void Cancel() noexcept { cancelled_.store(true, std::memory_order_relaxed); }
    bool Cancelled() const noexcept { return cancelled_.load(std::memory_order_relaxed); }

    // Why reading went wrong, in words that name no file (the error raised
    // from it puts the file in front): a read found the file shorter than it
    // was when it was opened, or a read failed. Nothing when neither happened
    // (a cancel is no failure).
    std::optional<std::string> Failure() const;

private:
    static constexpr std::size_t kAheadBytes = 32 * 1024;

    std::optional<std::size_t> ReadFile(std::span<std::byte> out);
    std::optional<std::size_t> ReadAhead(std::span<std::byte> out, std::int64_t left);

    std::shared_ptr<const File> file_;
    ByteRange range_;
    std::int64_t position_ = 0;
    // Bytes [ahead_at_, ahead_end_) of the range, read before they were asked for.
    std::unique_ptr<std::byte[]> ahead_;
    std::int64_t ahead_at_ = 0;
    std::int64_t ahead_end_ = 0;
    std::atomic<bool> cancelled_{false};
    bool shrunk_ = false; // a read found the file ending inside the range
    int read_error_ = 0;  // errno of the latest failed read
};

} // namespace mci
