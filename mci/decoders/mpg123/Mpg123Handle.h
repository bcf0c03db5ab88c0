#pragma once

#include <mpg123.h>
#include <string>

#include "mci/io/RangeCursor.h"

namespace mci {

// Owns one mpg123_handle, set up for this player: gapless, quiet, resyncing
// over damage without limit, 16-bit output. Unless trust_length_header, the
// length a Xing/Info header or an ID3v2 TLEN frame gives is ignored. Open()
// makes it read from cursor, which must outlive the handle.
class Mpg123Handle {
public:
    explicit Mpg123Handle(bool trust_length_header);
    ~Mpg123Handle();
    Mpg123Handle(const Mpg123Handle&) = delete;
    Mpg123Handle& operator=(const Mpg123Handle&) = delete;

    mpg123_handle* Raw() const noexcept { return handle_; }
    // Throws Error(Damaged) when the stream cannot be opened.
    void Open(RangeCursor& cursor);
    // Keeps the output at rate and channels from now on, whatever frames follow.
    void FixFormat(long rate, int channels);
    std::string LastError() const;

private:
    mpg123_handle* handle_;
};

} // namespace mci
