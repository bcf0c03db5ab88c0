#include "mci/tags/TagBytes.h"

#include <algorithm>

#include "mci/io/File.h"

namespace mci {

TagBytes::TagBytes(const File& file, std::int64_t begin, std::int64_t size) : file_(&file), begin_(begin), size_(size)
{
}

TagBytes::TagBytes(std::vector<std::uint8_t> bytes)
    : size_(static_cast<std::int64_t>(bytes.size())), window_(std::move(bytes))
{
}

std::optional<std::span<const std::uint8_t>> TagBytes::At(std::int64_t offset, std::size_t count)
{
    const auto wanted = static_cast<std::int64_t>(count);
    if (offset < 0 || wanted > size_ - offset)
        return std::nullopt;
    const auto held = static_cast<std::int64_t>(window_.size());
    if (offset < window_at_ || offset + wanted > window_at_ + held) {
        const std::int64_t read = std::min(std::max(wanted, kWindow), size_ - offset);
        if (!file_ || spent_ + read > kBudget)
            return std::nullopt;
        spent_ += read;
        window_.resize(static_cast<std::size_t>(read));
        const auto got = file_->TryReadAt(begin_ + offset, std::as_writable_bytes(std::span(window_)));
        if (!got || static_cast<std::int64_t>(*got) < wanted) {
            window_.clear();
            return std::nullopt;
        }
        window_.resize(*got);
        window_at_ = offset;
    }
    return std::span<const std::uint8_t>(window_).subspan(static_cast<std::size_t>(offset - window_at_), count);
}

} // namespace mci
