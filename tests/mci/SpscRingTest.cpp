/*
 * Tests a ring of 16-bit samples whose size and taken count are in frames, while its spans are in
 * samples. The writing side fills the span it is offered and publishes it with Commit, and the
 * reading side copies out with Take. The samples count upwards, so loss, doubling or a changed
 * order shows against the reader's own counter. The last test puts the two sides on separate
 * threads; the others drive both from one.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "mci/playback/SpscRing.h"

namespace {

// Writes up to `count` samples counting on from `next`; returns how many fit.
std::size_t Produce(mci::SpscRing& ring, std::int16_t& next, std::size_t count)
{
    const auto span = ring.WritableSpan();
    const std::size_t n = std::min(count, span.size());
    for (std::size_t i = 0; i < n; ++i)
        span[i] = next++;
    ring.Commit(n);
    return n;
}

TEST(SpscRing, KeepsOrderAcrossTheWrap)
{
    mci::Wakeup producer;
    mci::SpscRing ring(8, 2, producer); // 16 samples
    std::int16_t written = 0;
    std::int16_t expected = 0;
    std::vector<std::int16_t> out(6);
    for (int round = 0; round < 20; ++round) {
        // One call gives at most six samples, so it is repeated until nothing more fits.
        while (Produce(ring, written, 6) > 0) {
        }
        EXPECT_TRUE(ring.Full());
        // Six does not divide 16, so the reads drift round the ring: the third begins at sample 12
        // and runs over the end.
        ASSERT_EQ(ring.Take(out), 6u);
        for (const auto s : out)
            EXPECT_EQ(s, expected++);
    }
    // Each round takes six samples, which are three stereo frames.
    EXPECT_EQ(ring.TakenFrames(), 20 * 3);
}

TEST(SpscRing, TakesWholeFramesOnly)
{
    mci::Wakeup producer;
    mci::SpscRing ring(8, 2, producer);
    std::int16_t next = 0;
    Produce(ring, next, 6);
    std::vector<std::int16_t> out(5);
    // Six samples are three frames; room for five holds only two of them, so 4 come out, then the
    // remaining 2.
    EXPECT_EQ(ring.Take(out), 4u);
    EXPECT_EQ(ring.Take(out), 2u);
    EXPECT_TRUE(ring.Empty());
    EXPECT_EQ(ring.Take(out), 0u);
}

TEST(SpscRing, ResetEmptiesAndRestartsTheCount)
{
    mci::Wakeup producer;
    mci::SpscRing ring(8, 1, producer);
    std::int16_t next = 0;
    Produce(ring, next, 8);
    std::vector<std::int16_t> out(3);
    ring.Take(out);
    ring.Reset();
    EXPECT_TRUE(ring.Empty());
    EXPECT_EQ(ring.TakenFrames(), 0);
    EXPECT_EQ(ring.WritableSpan().size(), 8u);
}

// The producer sleeps while the ring is full enough: the consumer wakes it
// when half the ring is free to fill, and when nothing is left to play.
TEST(SpscRing, WakesTheProducerAtHalfAndAtEmpty)
{
    struct Case {
        const char* name;
        std::size_t filled;
        std::vector<std::size_t> takes;
        std::vector<bool> woken; // after each take
    };
    const Case cases[] = {
        {"a quarter is no reason", 8, {2}, {false}},
        {"falling to half wakes once", 8, {3, 1, 1}, {false, true, false}},
        {"a take across half wakes", 8, {6}, {true}},
        {"running empty wakes again", 8, {4, 3, 1}, {true, false, true}},
        {"a ring below half wakes only when emptied", 3, {1, 2}, {false, true}},
        {"nothing to take wakes nobody", 0, {2}, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mci::Wakeup producer;
        mci::SpscRing ring(8, 1, producer);
        std::int16_t next = 0;
        Produce(ring, next, c.filled);
        for (std::size_t i = 0; i < c.takes.size(); ++i) {
            std::vector<std::int16_t> out(c.takes[i]);
            ring.Take(out);
            // A deadline of now makes Wait a poll. It must also use up the wakeup, or the false
            // after a true could not hold.
            EXPECT_EQ(producer.Wait(std::chrono::steady_clock::now()), c.woken[i]) << "after take " << i;
        }
    }
}

// One producer and one consumer thread, odd sizes on both sides: every sample arrives once, in order.
TEST(SpscRing, HandsEverySampleOverBetweenThreads)
{
    mci::Wakeup wakeup;
    mci::SpscRing ring(1000, 2, wakeup);
    // Far beyond 16 bits: both counters wrap alike, so the comparison still holds.
    constexpr std::size_t kTotal = 4'000'000;
    // A lost or doubled sample would leave one side waiting: both give up at a deadline.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::atomic<bool> stop{false};
    std::thread producer([&] {
        std::mt19937 random(1);
        std::int16_t next = 0;
        std::size_t sent = 0;
        while (sent < kTotal && !stop.load()) {
            // Always an even number, from 2 to 600, so that whole stereo frames are committed.
            const std::size_t want = std::min<std::size_t>(kTotal - sent, 2 * (1 + random() % 300));
            sent += Produce(ring, next, want);
        }
    });
    std::mt19937 random(2);
    std::vector<std::int16_t> out(800);
    std::int16_t expected = 0;
    std::size_t received = 0;
    std::size_t disorder = 0;
    while (received < kTotal && std::chrono::steady_clock::now() < deadline) {
        const std::size_t got = ring.Take(std::span(out).first(1 + random() % out.size()));
        for (std::size_t i = 0; i < got; ++i)
            disorder += out[i] != expected++;
        received += got;
    }
    // Must come before the join: a producer facing a full ring would otherwise loop for ever once
    // the consumer has given up.
    stop.store(true);
    producer.join();
    ASSERT_EQ(received, kTotal) << "the consumer gave up waiting";
    EXPECT_EQ(disorder, 0u);
    EXPECT_EQ(ring.TakenFrames(), static_cast<std::int64_t>(kTotal / 2));
}

} // namespace
