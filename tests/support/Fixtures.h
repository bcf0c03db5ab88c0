#pragma once

// Audio files made at test time, in a directory the caller owns (a TempDir).
// Each maker writes dir/name and returns that path. Nothing is cached: every
// call encodes again, so keep tones short (a few seconds).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/Tone.h"

namespace test_support {

namespace fs = std::filesystem;

// 16-bit PCM WAV, written here byte by byte.
fs::path MakeWav(const fs::path& dir, const std::string& name, const ToneShape& tone);

struct Mp3Encoding {
    bool vbr = false; // lame -V vbr_quality; else constant kbps
    int kbps = 128;   // CBR and free-format bitrate
    int vbr_quality = 4;
    bool info_header = true;  // false: lame -t, no Xing/LAME header (no gapless, no length)
    bool free_format = false; // lame --freeformat at kbps
    bool id3v2 = false;       // an ID3v2 tag padded to several KiB at the start
    bool id3v1 = false;       // an ID3v1 tag at the end
    bool ape = false;         // an APEv2 tag at the end, footer only, its items holding copies of MPEG frames
    bool lyrics3 = false;     // a Lyrics3v2 tag after any APEv2 tag, before the ID3v1 tag it needs
};

// The tone encoded with lame. The same tone and encoding give the same bytes.
fs::path MakeMp3(const fs::path& dir, const std::string& name, const ToneShape& tone, const Mp3Encoding& encoding = {});

// The frames of a lame VBR encode of seed repeated to at least `minutes`,
// behind one Xing/LAME header that counts them all: a long VBR file made in
// well under a second. Each repeat brings the seed's encoder delay and
// padding along as a short gap, which makes the file up to 1% longer.
fs::path MakeLongMp3(const fs::path& dir, const std::string& name, double minutes, const ToneShape& seed);

enum class SoundFileKind { Wav, Aiff, Flac, OggVorbis, OggOpus };

// The tone written by libsndfile in that container (Opus wants 48 kHz tones).
fs::path MakeSoundFile(const fs::path& dir, const std::string& name, const ToneShape& tone, SoundFileKind kind);

// Damaged and unplayable files.
fs::path MakeZeroBytes(const fs::path& dir, const std::string& name);
fs::path MakeRandomBytes(const fs::path& dir, const std::string& name, std::size_t size, std::uint32_t seed = 1);
fs::path MakeTextFile(const fs::path& dir, const std::string& name);
// A copy of mp3 cut in the middle of a frame about two thirds into the file.
fs::path MakeTruncatedMidFrame(const fs::path& mp3, const fs::path& dir, const std::string& name);
// A copy of mp3 whose middle `bytes` bytes are overwritten with random bytes.
fs::path MakeOverwrittenMiddle(const fs::path& mp3, const fs::path& dir, const std::string& name,
                               std::size_t bytes = 4096, std::uint32_t seed = 1);
// Files that open but hold no audio frame: a copy of a FLAC cut right after
// its metadata (STREAMINFO still promises every sample), and a copy of an Ogg
// Vorbis file cut before its first audio page (its headers complete).
fs::path MakeFlacWithoutFrames(const fs::path& flac, const fs::path& dir, const std::string& name);
// A copy of a FLAC whose STREAMINFO gives no sample count, as an encoder
// writing to a pipe leaves it: nothing tells the length but the frames.
fs::path MakeFlacWithoutLength(const fs::path& flac, const fs::path& dir, const std::string& name);
fs::path MakeOggWithoutAudio(const fs::path& ogg, const fs::path& dir, const std::string& name);
// A copy of an Ogg Vorbis file followed by the first page of a second stream
// (its identification header), cut there: as a chained file cut short leaves it.
fs::path MakeOggChainedToACutStream(const fs::path& ogg, const fs::path& dir, const std::string& name);
// Copies of a FLAC as streams are found cut from longer ones or rewritten:
// its frames alone (no marker, no metadata); without STREAMINFO, its other
// metadata blocks kept; and cut a few frames into its audio.
fs::path MakeFlacFromItsFirstFrame(const fs::path& flac, const fs::path& dir, const std::string& name);
fs::path MakeFlacWithoutStreamInfo(const fs::path& flac, const fs::path& dir, const std::string& name);
fs::path MakeFlacCutInItsFirstFrames(const fs::path& flac, const fs::path& dir, const std::string& name);
// The tone as a FLAC of verbatim frames of block_size samples (up to 65536,
// which no encoder writes), whose STREAMINFO gives stated_max_block as its
// block sizes (it holds 65535 at most) and no frame sizes.
fs::path MakeVerbatimFlac(const fs::path& dir, const std::string& name, const ToneShape& tone, int block_size,
                          int stated_max_block);
// A copy of `file` cut to `fraction` of its size.
fs::path MakeCutShort(const fs::path& file, const fs::path& dir, const std::string& name, double fraction);
// A copy of `file` with `bytes` random bytes before it.
fs::path MakeJunkPrefixed(const fs::path& file, const fs::path& dir, const std::string& name, std::size_t bytes);
// A copy of `file` after `bytes` bytes of something else: the repeated
// capture pattern of Ogg pages ("OggSOggS..."), and the end of file itself,
// as a capture that starts inside a page has before the next whole page.
fs::path MakeCapturePatternPrefixed(const fs::path& file, const fs::path& dir, const std::string& name,
                                    std::size_t bytes);
fs::path MakeStartingMidPage(const fs::path& file, const fs::path& dir, const std::string& name, std::size_t bytes);
// A copy of `file` with `bytes` zeros after it, as a copy to a medium of fixed blocks leaves it.
fs::path MakeZeroPadded(const fs::path& file, const fs::path& dir, const std::string& name, std::size_t bytes);
// A copy of `file` whose middle `bytes` bytes are zeros: a hole, as a failed copy leaves.
fs::path MakeZeroedMiddle(const fs::path& file, const fs::path& dir, const std::string& name, std::size_t bytes);

// A copy of mp3 whose Xing/Info header claims `count` frames, whatever it holds.
fs::path WithClaimedFrameCount(const fs::path& mp3, const fs::path& dir, const std::string& name, std::uint32_t count);
// One second of mono MPEG-2 at 16 kHz behind its Info header, then `later`
// seconds at 24 kHz without: played at the first rate, the rest is resampled.
fs::path MakeRateChangingMp3(const fs::path& dir, const std::string& name, double later = 1.0);

std::vector<std::uint8_t> ReadBytes(const fs::path& path);
fs::path WriteBytes(const fs::path& dir, const std::string& name, const std::vector<std::uint8_t>& bytes);

} // namespace test_support
