#pragma once

#include <memory>
#include <optional>
#include <string>
#include <sndfile.h>

#include "mci/decoders/Decoder.h"
#include "mci/io/RangeCursor.h"
#include "mci/probe/ContainerProbe.h"

namespace mci {

// Owns one SNDFILE*, reading one range of a shared File through libsndfile's virtual I/O.
class SndfileHandle {
public:
    // Throws Error(Damaged) naming the container when libsndfile cannot read it.
    SndfileHandle(std::shared_ptr<const File> file, ByteRange range, Container container);
    ~SndfileHandle();
    SndfileHandle(const SndfileHandle&) = delete;
    SndfileHandle& operator=(const SndfileHandle&) = delete;

    SNDFILE* Raw() const noexcept { return sndfile_; }
    const SF_INFO& Info() const noexcept { return info_; }
    void Cancel() noexcept { cursor_.Cancel(); }
    // What went wrong under libsndfile, which takes a file cut short or a
    // failed read for its end.
    std::optional<std::string> ReadFailure() const { return cursor_.Failure(); }

private:
    std::shared_ptr<const File> file_;
    RangeCursor cursor_;
    SF_INFO info_{};
    SNDFILE* sndfile_ = nullptr;
};

// WAV, AIFF and Ogg Opus through libsndfile. Its headers give the exact
// length, except where libsndfile cannot find a stream's end (an Ogg file cut
// short): then the length is a guess until a scan has decoded it all, through
// a handle of its own.
//
// Threading: as every Decoder's. Format and length are kept at open, so the
// scan thread reads nothing of the handle the playback thread drives.
class SndfileDecoder final : public Decoder {
public:
    SndfileDecoder(std::shared_ptr<const File> file, ByteRange audio, Container container);

    Format PcmFormat() const override { return format_; }
    Length StreamLength() const override { return length_; }
    Tags StreamTags() const override { return tags_; }
    std::size_t Read(std::span<std::int16_t> out) override;
    void Seek(std::int64_t frame) override;
    std::optional<std::int64_t> ScanLength(std::stop_token stop) const override;
    void Cancel() noexcept override { handle_.Cancel(); }

private:
    std::shared_ptr<const File> file_;
    ByteRange audio_;
    Container container_;
    SndfileHandle handle_;
    const Format format_;
    const Length length_;
    std::optional<std::string> failure_;
    Tags tags_;
};

} // namespace mci
