// Which names a mask takes: case, extensions, several patterns, odd bytes.

#include "vcl/filectrl/filesystem/FileMask.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct MaskCase {
    const char* mask;
    std::string name;
    bool matches;
};

class FileMaskTable : public ::testing::TestWithParam<MaskCase> {};

TEST_P(FileMaskTable, Matches)
{
    const MaskCase& c = GetParam();
    EXPECT_EQ(vcl::FileMask(c.mask).Matches(c.name), c.matches)
        << "mask \"" << c.mask << "\", name \"" << c.name << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileMaskTable,
    ::testing::Values(
        // the extension, whatever its case
        MaskCase{"*.MP3", "song.mp3", true}, MaskCase{"*.MP3", "SONG.Mp3", true}, MaskCase{"*.mp3", "LOUD.MP3", true},
        MaskCase{"*.MP3", "song.mp3.txt", false}, MaskCase{"*.MP3", "song.mp4", false}, MaskCase{"*.MP3", "mp3", false},
        MaskCase{"*.MP3", "songmp3", false}, MaskCase{"*.MP3", "a.b.mp3", true},
        // names without an extension
        MaskCase{"*.*", "README", true}, MaskCase{"*.*", "song.mp3", true}, MaskCase{"*", "README", true},
        MaskCase{"*.", "README", true}, MaskCase{"*.", "song.mp3", false}, MaskCase{"song.*", "song", true},
        MaskCase{"song.*", "songs", false},
        // several patterns, blanks around them, empty ones
        MaskCase{"*.mp3;*.wav", "take.WAV", true}, MaskCase{"*.mp3; *.wav ", "take.wav", true},
        MaskCase{"*.mp3;*.wav", "take.ogg", false}, MaskCase{"", "anything", true}, MaskCase{";;", "anything", true},
        // '?' is one character, even one of three bytes
        MaskCase{"track??.mp3", "track07.mp3", true}, MaskCase{"track??.mp3", "track7.mp3", false},
        MaskCase{"??.mp3", "\xe6\xad\x8c\xe6\x9b\xb2.mp3", true}, // 歌曲
        MaskCase{"?.mp3", "\xe6\xad\x8c\xe6\x9b\xb2.mp3", false},
        // bytes that are not UTF-8, quotes, backslashes, newlines
        MaskCase{"*.mp3", "bad\xff\xfe.mp3", true}, MaskCase{"bad?.mp3", "bad\xff.mp3", true},
        MaskCase{"*.mp3", "it's \"quoted\".mp3", true}, MaskCase{"*.mp3", "back\\slash.mp3", true},
        MaskCase{"*.mp3", "two\nlines.mp3", true}, MaskCase{"a*b*c", "aXXbYYc", true},
        MaskCase{"a*b*c", "aXXbYY", false}));

} // namespace
