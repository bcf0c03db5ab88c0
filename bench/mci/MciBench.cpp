// How the media control interface does against its limits. Prints lines of
// "name: value unit (ratio x of limit)"; a ratio above 1 misses the limit.
//
//   open_60min_vbr            Player::Open of a 60-minute VBR MP3 until it is ready
//                             with its exact length (limit 5 ms: no full scan)
//   open_60min_no_header      the same frames without a Xing header (the scan runs
//                             in the background, so Open stays as quick)
//   play_cpu_vs_bare_decode   CPU time over 10 s of playing through the sound
//                             server's output to a private server's null sink,
//                             over a bare libmpg123 decode of those 10 s (limit 1.2)
//   play_peak_memory          peak resident memory added while a file plays (limit 8 MiB)
//   next_vs_scan              the decoder's seek to the length (what Next asks for) on a
//                             5-minute file whose Info header claims 2^32-1 frames and
//                             whose rate changes after a second, so libmpg123 resamples,
//                             over a length scan, which reads the file once (limit 1)
//   seek_to_bound_vs_scan     the same file, the decoder's seek to the furthest frame its
//                             bytes could hold, over the same scan (limit 1)

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <limits>
#include <mpg123.h>
#include <mutex>
#include <string>
#include <thread>
#include <sys/resource.h>
#include <vector>

#include "mci/Player.h"
#include "mci/decoders/OpenMedia.h"
#include "mci/testing/MemoryOutput.h"
#include "tests/support/Fixtures.h"
#include "tests/support/SoundServer.h"
#include "tests/support/MpegFrames.h"
#include "tests/support/TempDir.h"

namespace {

namespace ts = test_support;
using Clock = std::chrono::steady_clock;

void Report(const char* name, double value, const char* unit, double limit)
{
    std::printf("%s: %.3f %s (%.2f x of limit)\n", name, value, unit, value / limit);
}

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Waits for the end of playback without spending CPU on it.
class EndWaiter final : public mci::EventSink {
public:
    void OnMciEvent(mci::Event event, const std::string& message) noexcept override
    {
        std::lock_guard lock(mutex_);
        ended_ = true;
        if (event != mci::Event::EndOfMedia)
            failure_ = message;
        done_.notify_all();
    }
    void Wait()
    {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return ended_; });
        ended_ = false;
        if (!failure_.empty())
            std::fprintf(stderr, "playback failed: %s\n", failure_.c_str());
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool ended_ = false;
    std::string failure_;
};

std::unique_ptr<mci::Player> MemoryPlayer(EndWaiter* sink)
{
    auto device = std::make_shared<mci::MemoryDevice>(mci::MemoryDevice::Options{.speed = 0.0, .capture = false});
    return std::make_unique<mci::Player>(sink, std::make_unique<mci::MemoryOutputFactory>(device));
}

double MedianOpenMs(const std::filesystem::path& mp3)
{
    auto player = MemoryPlayer(nullptr);
    std::vector<double> times;
    for (int i = 0; i < 21; ++i) {
        const auto start = Clock::now();
        player->Open(mp3.string());
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        player->Close();
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A bare libmpg123 decode of the file's first `frames` frames.
void BareDecode(const std::filesystem::path& mp3, long frames)
{
    mpg123_handle* mh = mpg123_new(nullptr, nullptr);
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    mpg123_open(mh, mp3.c_str());
    std::vector<std::int16_t> block(4096 * 2);
    std::size_t bytes = 0;
    for (long decoded = 0; decoded < frames && mpg123_read(mh, block.data(), block.size() * 2, &bytes) != MPG123_DONE;)
        decoded += static_cast<long>(bytes / 4);
    mpg123_delete(mh);
}

void PlayThrough(const std::filesystem::path& mp3)
{
    EndWaiter waiter;
    auto player = MemoryPlayer(&waiter);
    player->Open(mp3.string());
    player->Play();
    waiter.Wait();
}

constexpr int kPlayedSeconds = 10;

// CPU seconds over kPlayedSeconds of playing in real time through the system's
// output (the private server answers first), after a second to start.
double ServerPlayCpu(const std::filesystem::path& mp3)
{
    mci::Player player;
    player.Open(mp3.string());
    player.Play();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const double start = CpuSeconds();
    std::this_thread::sleep_for(std::chrono::seconds(kPlayedSeconds));
    return CpuSeconds() - start;
}

long StatusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::string(field).size()));
    }
    return 0;
}

// Peak resident memory added by playing mp3, measured from a reset high-water mark.
double PeakMemoryMiB(const std::filesystem::path& mp3)
{
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = StatusKb("VmRSS:");
    PlayThrough(mp3);
    return static_cast<double>(StatusKb("VmHWM:") - before) / 1024.0;
}

std::filesystem::path WithoutHeaderFrame(const std::filesystem::path& mp3, const ts::TempDir& dir)
{
    const auto bytes = ts::ReadBytes(mp3);
    const auto frames = ts::FindMpegFrames(bytes);
    return ts::WriteBytes(dir.path(), "long-no-header.mp3",
                          {bytes.begin() + static_cast<long>(frames.at(1).offset), bytes.end()});
}

// The best of five turns, so a busy moment of the machine does not count.
template <typename Run>
double BestSeconds(Run run)
{
    double best = 1e9;
    for (int turn = 0; turn < 5; ++turn) {
        auto media = mci::OpenMedia(run.path);
        const auto start = Clock::now();
        run(*media.decoder);
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

struct SeekTo {
    std::string path;
    std::int64_t frame; // past the end of anything: the decoder's own bound
    void operator()(mci::Decoder& decoder) const { decoder.Seek(frame < 0 ? decoder.StreamLength().frames : frame); }
};

struct Scan {
    std::string path;
    void operator()(mci::Decoder& decoder) const { decoder.ScanLength({}); }
};

void ReportSeeks(const ts::TempDir& dir)
{
    const auto mp3 = ts::MakeRateChangingMp3(dir.path(), "two rates.mp3", 300.0);
    const auto lying = ts::WithClaimedFrameCount(mp3, dir.path(), "lying.mp3", 0xFFFFFFFF).string();
    const double scan = BestSeconds(Scan{lying});
    std::printf("scan_5min_resampled: %.4f s\n", scan);
    Report("next_vs_scan", BestSeconds(SeekTo{lying, -1}) / scan, "x", 1.0);
    Report("seek_to_bound_vs_scan", BestSeconds(SeekTo{lying, std::numeric_limits<std::int64_t>::max()}) / scan, "x",
           1.0);
}

} // namespace

int main()
{
    ts::TempDir dir;
    ReportSeeks(dir);
    const ts::ToneShape seed{440.0, 10.0, 44100, 2, 0.5};
    const auto ten_minutes = ts::MakeLongMp3(dir.path(), "ten.mp3", 10.0, seed);
    Report("play_peak_memory", PeakMemoryMiB(ten_minutes), "MiB", 8.0);

    ts::PrivateSoundServer server(dir / "server");
    if (server.Start()) {
        setenv("PULSE_SERVER", server.address().c_str(), 1);
        // The best of a few turns each, taken in turn, so a busy moment of the machine hits both alike.
        double bare = 1e9;
        double played = 1e9;
        for (int turn = 0; turn < 3; ++turn) {
            const double start = CpuSeconds();
            BareDecode(ten_minutes, 44100L * kPlayedSeconds);
            bare = std::min(bare, CpuSeconds() - start);
            played = std::min(played, ServerPlayCpu(ten_minutes));
        }
        std::printf("play_cpu_10s: %.1f ms, bare_decode_10s_cpu: %.1f ms\n", played * 1e3, bare * 1e3);
        Report("play_cpu_vs_bare_decode", played / bare, "x", 1.2);
    } else {
        std::printf("play_cpu_vs_bare_decode: not measured (no PulseAudio server could be started)\n");
    }

    const auto hour = ts::MakeLongMp3(dir.path(), "hour.mp3", 60.0, seed);
    {
        auto player = MemoryPlayer(nullptr);
        player->Open(hour.string());
        std::printf("open_60min_vbr_length: %lld ms\n", static_cast<long long>(player->LengthMs()));
    }
    Report("open_60min_vbr", MedianOpenMs(hour), "ms", 5.0);
    Report("open_60min_no_header", MedianOpenMs(WithoutHeaderFrame(hour, dir)), "ms", 5.0);
    return 0;
}
