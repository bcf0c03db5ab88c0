#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace mci {

class File;

// The bytes of one tag in a file, read a window at a time and never more
// than a fixed budget in all, so that a tag claiming gigabytes, or holding a
// picture of a hundred megabytes, costs no more to read than a small one.
class TagBytes {
public:
    // The tag's `size` bytes from `begin` in `file`, which must outlive this.
    TagBytes(const File& file, std::int64_t begin, std::int64_t size);
    // Bytes already in memory.
    explicit TagBytes(std::vector<std::uint8_t> bytes);

    std::int64_t Size() const noexcept { return size_; }
    // `count` bytes at `offset` in the tag; nothing past its end, past the
    // budget, or where the file cannot be read.
    std::optional<std::span<const std::uint8_t>> At(std::int64_t offset, std::size_t count);

    // What any one tag may cost to read, and the window read at a time.
    static constexpr std::int64_t kBudget = 1 << 20;
    static constexpr std::int64_t kWindow = 64 << 10;

private:
    const File* file_ = nullptr;
    std::int64_t begin_ = 0;
    std::int64_t size_ = 0;
    std::int64_t spent_ = 0;
    std::int64_t window_at_ = 0;
    std::vector<std::uint8_t> window_;
};

} // namespace mci
