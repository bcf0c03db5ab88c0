// The cursor every decoder's library reads through: reads and seeks inside
// one range of a real file, a cancel, a read the system fails, and the file
// cut short under it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mci/Messages.h"
#include "mci/io/RangeCursor.h"

#include "tests/support/Fixtures.h"
#include "tests/support/TempDir.h"

namespace {

namespace ts = test_support;

constexpr std::size_t kFileSize = 400;
constexpr mci::ByteRange kRange{100, 300}; // a tag before and after it, as decoders are shown

class RangeCursorTest : public ::testing::Test {
protected:
    RangeCursorTest()
        : path_(ts::MakeRandomBytes(dir_.path(), "bytes.bin", kFileSize)),
          bytes_(ts::ReadBytes(path_)),
          file_(std::make_shared<const mci::File>(mci::File::OpenForReading(path_.string())))
    {
    }

    // What the file holds at `at` within the range, `count` bytes of it.
    std::vector<std::byte> Expected(std::int64_t at, std::size_t count) const
    {
        const auto first = bytes_.begin() + kRange.begin + at;
        std::vector<std::byte> out(count);
        std::transform(first, first + static_cast<std::ptrdiff_t>(count), out.begin(),
                       [](std::uint8_t b) { return std::byte{b}; });
        return out;
    }

    ts::TempDir dir_;
    std::filesystem::path path_;
    std::vector<std::uint8_t> bytes_;
    std::shared_ptr<const mci::File> file_;
};

TEST_F(RangeCursorTest, ReadsStayInsideTheRangeAndComeShortOnlyAtItsEnd)
{
    struct Case {
        std::int64_t from;
        std::size_t asked;
        std::size_t read;
    };
    const Case cases[] = {
        {0, 50, 50},    // the range's first bytes, not the file's
        {0, 200, 200},  // the whole range
        {150, 100, 50}, // across the range's end: what is left before the tag behind it
        {199, 10, 1},   // the last byte
        {200, 10, 0},   // at the end
        {250, 10, 0},   // past the end
        {20, 0, 0},     // nothing asked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << ", " << c.asked << " asked");
        mci::RangeCursor cursor(file_, kRange);
        ASSERT_EQ(cursor.Seek(c.from, SEEK_SET), c.from);
        std::vector<std::byte> out(c.asked, std::byte{0xee});
        errno = 12345;
        const mci::ReadResult result = cursor.Read(out);

        EXPECT_EQ(result.status, mci::ReadStatus::Done);
        ASSERT_EQ(result.bytes, c.read);
        EXPECT_EQ(std::vector<std::byte>(out.begin(), out.begin() + c.read), Expected(c.from, c.read));
        EXPECT_EQ(cursor.Tell(), c.from + static_cast<std::int64_t>(c.read));
        EXPECT_EQ(cursor.AtEnd(), cursor.Tell() >= kRange.Size());
        EXPECT_EQ(errno, 12345) << "a read that went well changed errno, which a library may read as a failure";
        EXPECT_EQ(cursor.Failure(), std::nullopt) << "the end of the range is no fault";
    }
}

TEST_F(RangeCursorTest, SeeksCountFromTheStartThePositionOrTheEndAndRefuseATargetBeforeTheStart)
{
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    struct Case {
        const char* what;
        std::int64_t at; // before the seek
        std::int64_t offset;
        int whence;
        std::optional<std::int64_t> lands; // nothing: refused
        int error = 0;                     // errno when refused
    };
    const Case cases[] = {
        {"from the start", 120, 40, SEEK_SET, 40},
        {"onward from the position", 40, 10, SEEK_CUR, 50},
        {"back to the start", 40, -40, SEEK_CUR, 0},
        {"from the end", 0, -20, SEEK_END, 180},
        {"to the end", 0, 0, SEEK_END, 200},
        {"past the end, as files allow", 0, 30, SEEK_END, 230},
        {"before the start", 10, -1, SEEK_SET, std::nullopt, EINVAL},
        {"back past the start", 40, -41, SEEK_CUR, std::nullopt, EINVAL},
        {"from the end past the start", 40, -201, SEEK_END, std::nullopt, EINVAL},
        {"past what a position holds", 100, kMost, SEEK_CUR, std::nullopt, EOVERFLOW},
        {"from nowhere", 40, 0, 42, std::nullopt, EINVAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mci::RangeCursor cursor(file_, kRange);
        ASSERT_EQ(cursor.Seek(c.at, SEEK_SET), c.at);
        errno = 0;
        EXPECT_EQ(cursor.Seek(c.offset, c.whence), c.lands);
        if (!c.lands) {
            EXPECT_EQ(errno, c.error);
            EXPECT_EQ(cursor.Tell(), c.at) << "a refused seek moved the position";
            continue;
        }
        EXPECT_EQ(cursor.Tell(), *c.lands);
        std::byte next{};
        const mci::ReadResult result = cursor.Read({&next, 1});
        ASSERT_EQ(result.bytes, *c.lands < kRange.Size() ? 1u : 0u) << "the read after it is not where the seek went";
        if (result.bytes == 1) {
            EXPECT_EQ(next, Expected(*c.lands, 1)[0]);
        }
    }
}

// The kernel refuses to read page zero of a process's own memory: a real read
// error, from a file that opens as a regular one.
TEST_F(RangeCursorTest, ACancelAndAFailedReadEachReadNothingAndAreToldApart)
{
    struct Case {
        const char* what;
        std::function<std::unique_ptr<mci::RangeCursor>()> make;
        mci::ReadStatus status;
        int error;
        std::optional<std::string> failure;
    };
    const auto proc_mem = std::make_shared<const mci::File>(mci::File::OpenForReading("/proc/self/mem"));
    const Case cases[] = {
        {"cancelled",
         [&] {
             auto cursor = std::make_unique<mci::RangeCursor>(file_, kRange);
             cursor->Seek(50, SEEK_SET);
             cursor->Cancel();
             return cursor;
         },
         mci::ReadStatus::Cancelled, ECANCELED, std::nullopt},
        {"failed",
         [&] {
             auto cursor = std::make_unique<mci::RangeCursor>(proc_mem, mci::ByteRange{0, 4096});
             cursor->Seek(50, SEEK_SET);
             return cursor;
         },
         mci::ReadStatus::Failed, EIO, mci::msg::CannotRead(std::strerror(EIO))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto cursor = c.make();
        std::vector<std::byte> out(100);
        errno = 0;
        const mci::ReadResult result = cursor->Read(out);

        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.bytes, 0u);
        EXPECT_EQ(errno, c.error);
        EXPECT_EQ(cursor->Tell(), 50) << "a read that read nothing moved the position";
        EXPECT_FALSE(cursor->AtEnd()) << "it is not the end of the file";
        EXPECT_EQ(cursor->Failure(), c.failure) << "a cancel is no fault of the file; a failed read is";
    }
}

TEST_F(RangeCursorTest, AFileCutShortUnderTheCursorIsToldApartFromItsEnd)
{
    struct Case {
        const char* what;
        std::uintmax_t size_after; // what the file is cut to (or grown to) after the first read
        std::size_t second_read;   // of 100 asked, from 50 into the range
        bool shrank;
    };
    const Case cases[] = {
        {"cut inside the range", 180, 30, true},
        {"cut before the position", 120, 0, true},
        {"cut to nothing", 0, 0, true},
        {"cut in the tag behind the range", 350, 100, false},
        {"grown", 1000, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = ts::WriteBytes(dir_.path(), "changing.bin", bytes_);
        const auto file = std::make_shared<const mci::File>(mci::File::OpenForReading(path.string()));
        mci::RangeCursor cursor(file, kRange);
        std::vector<std::byte> out(100);
        ASSERT_EQ(cursor.Seek(50, SEEK_SET), 50);

        std::filesystem::resize_file(path, c.size_after);
        const mci::ReadResult result = cursor.Read(out);
        EXPECT_EQ(result.status, mci::ReadStatus::Done);
        EXPECT_EQ(result.bytes, c.second_read);
        EXPECT_EQ(cursor.Tell(), 50 + static_cast<std::int64_t>(c.second_read));
        if (c.shrank) {
            EXPECT_EQ(cursor.Failure(), mci::msg::FileShrank());
        } else {
            EXPECT_EQ(cursor.Failure(), std::nullopt);
        }
    }
}

// Bytes the cursor read ahead are what the file held then, and are handed
// over after a cut; the cut is told once a read has to go to the file
// (the table above).
TEST_F(RangeCursorTest, WhatWasReadAheadIsHandedOverAfterACut)
{
    mci::RangeCursor cursor(file_, kRange);
    std::vector<std::byte> out(100);
    ASSERT_EQ(cursor.Read(std::span(out).first(50)).bytes, 50u);
    std::filesystem::resize_file(path_, 180);

    const mci::ReadResult held = cursor.Read(out);
    EXPECT_EQ(held.bytes, 100u);
    EXPECT_EQ(out, Expected(50, 100));
    EXPECT_EQ(cursor.Failure(), std::nullopt);
}

// Reads of every size, small ones served from what was read ahead and large
// ones straight from the file, with seeks in between, over a range many
// times the read-ahead: every byte is the file's.
TEST_F(RangeCursorTest, ReadsAcrossTheReadAheadGiveTheFilesBytes)
{
    const auto path = ts::MakeRandomBytes(dir_.path(), "large.bin", 400'000);
    const auto bytes = ts::ReadBytes(path);
    const mci::ByteRange range{1000, 399'000};
    mci::RangeCursor cursor(std::make_shared<const mci::File>(mci::File::OpenForReading(path.string())), range);
    std::uint32_t state = 12345;
    auto next = [&state](std::uint32_t below) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % below;
    };
    for (int step = 0; step < 2000; ++step) {
        if (next(8) == 0) {
            ASSERT_TRUE(cursor.Seek(next(static_cast<std::uint32_t>(range.Size())), SEEK_SET));
        }
        const std::size_t asked = next(4) == 0 ? 1 + next(100'000) : 1 + next(2000);
        const std::int64_t at = cursor.Tell();
        std::vector<std::byte> out(asked);
        const mci::ReadResult result = cursor.Read(out);
        ASSERT_EQ(result.status, mci::ReadStatus::Done);
        ASSERT_EQ(result.bytes, std::min<std::size_t>(asked, static_cast<std::size_t>(range.Size() - at)));
        for (std::size_t i = 0; i < result.bytes; ++i)
            ASSERT_EQ(out[i], std::byte{bytes[static_cast<std::size_t>(range.begin + at) + i]}) << "step " << step;
    }
    EXPECT_EQ(cursor.Failure(), std::nullopt);
}

} // namespace
