#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace mci {

// A file opened for reading, owning its descriptor.
//
// Threading: reads are positional and change nothing, so the playback thread's
// decoder and the scan thread's can read one File at once.
class File {
public:
    // Throws Error with the kind and a message that fit why the file cannot be read.
    static File OpenForReading(const std::string& path);

    File(File&& other) noexcept;
    File& operator=(File&&) = delete;
    File(const File&) = delete;
    ~File();

    const std::string& Path() const noexcept { return path_; }
    std::int64_t Size() const noexcept { return size_; }

    // Reads up to out.size() bytes at offset; fewer only at the end of the file.
    // Returns nothing on a read error (errno tells which).
    std::optional<std::size_t> TryReadAt(std::int64_t offset, std::span<std::byte> out) const noexcept;
    // As TryReadAt, but a read error throws Error naming the file.
    std::size_t ReadAt(std::int64_t offset, std::span<std::byte> out) const;

private:
    File(int fd, std::string path, std::int64_t size);

    int fd_;
    std::string path_;
    std::int64_t size_;
};

} // namespace mci
