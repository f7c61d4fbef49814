#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/SoundRing.h"

namespace {

constexpr int bufferSamples = SoundRing::bufferSamples;

// One device request as the callback would answer it.
std::vector<int16_t> request(SoundRing& ring, int len = SoundRing::requestBytes)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(len), 0xA5);
    ring.fill(bytes.data(), len);
    std::vector<int16_t> samples(static_cast<size_t>(len) / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

void queueRun(SoundRing& ring, int count, int16_t first)
{
    for (int i = 0; i < count; ++i)
        ring.queue(static_cast<int16_t>(first + i));
}

TEST(SoundRing, StartsWithABufferOfSilenceThenUnderrunsUntilHalfABuffer)
{
    SoundRing ring;
    queueRun(ring, 3000, 500); // queued before the device exists: not heard
    ring.start();
    EXPECT_EQ(request(ring), std::vector<int16_t>(bufferSamples, 0));

    // Underrun: the half-buffer lead-in of zeros, the 100 samples queued, then
    // the last one repeated; the producer then starts that buffer again.
    queueRun(ring, 100, 1);
    std::vector<int16_t> heard = request(ring);
    for (int i = 0; i < bufferSamples / 2; ++i)
        ASSERT_EQ(heard[i], 0) << i;
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(heard[bufferSamples / 2 + i], 1 + i) << i;
    for (int i = bufferSamples / 2 + 100; i < bufferSamples; ++i)
        ASSERT_EQ(heard[i], 100) << i;
    EXPECT_EQ(ring.writePos(), 0);

    // Nothing queued at all: the last sample fills the whole request.
    EXPECT_EQ(request(ring), std::vector<int16_t>(bufferSamples, 100));
}

TEST(SoundRing, CompleteBuffersPlayInOrder)
{
    SoundRing ring;
    ring.start();
    EXPECT_EQ(request(ring), std::vector<int16_t>(bufferSamples, 0));
    queueRun(ring, bufferSamples / 2 + bufferSamples, 1); // completes buffers 1 and 2
    EXPECT_EQ(ring.writeIndex(), 0);
    std::vector<int16_t> second = request(ring);
    EXPECT_EQ(second[bufferSamples / 2 - 1], 0);
    EXPECT_EQ(second[bufferSamples / 2], 1);
    EXPECT_EQ(second[bufferSamples - 1], bufferSamples / 2);
    std::vector<int16_t> third = request(ring);
    EXPECT_EQ(third[0], bufferSamples / 2 + 1);
    EXPECT_EQ(third[bufferSamples - 1], bufferSamples / 2 + bufferSamples);
    EXPECT_EQ(ring.readIndex(), ring.writeIndex());
}

TEST(SoundRing, OverrunDropsTheUnplayedBuffers)
{
    SoundRing ring;
    ring.start();
    // Buffers 1 and 2 complete while buffer 0 still waits: writeIndex moves onto
    // readIndex, the ring reads as empty.
    queueRun(ring, bufferSamples / 2 + bufferSamples, 1);
    ASSERT_EQ(ring.readIndex(), 0);
    ASSERT_EQ(ring.writeIndex(), 0);
    queueRun(ring, 10, 7000);
    std::vector<int16_t> heard = request(ring);
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(heard[i], 7000 + i);
    for (int i = 10; i < bufferSamples; ++i)
        ASSERT_EQ(heard[i], 7009) << i;
}

TEST(SoundRing, ARepeatedSampleLeavesTheRingAsQueuingItThatOftenWould)
{
    // Within a buffer, to its end, across buffers, past the whole ring and
    // far past it (what is written over, and the indices, must agree).
    const uint64_t counts[] = {0, 1, 100, 1948, 1949, 2048, 5000, 6144, 6145, 20000, 1000003};
    for (uint64_t count : counts) {
        SCOPED_TRACE(count);
        SoundRing repeated;
        SoundRing oneByOne;
        repeated.start();
        oneByOne.start();
        queueRun(repeated, 77, 1);
        queueRun(oneByOne, 77, 1);
        repeated.queueRepeated(-9, count);
        for (uint64_t i = 0; i < count; ++i)
            oneByOne.queue(-9);
        EXPECT_EQ(repeated.writeIndex(), oneByOne.writeIndex());
        EXPECT_EQ(repeated.writePos(), oneByOne.writePos());
        EXPECT_EQ(repeated.readIndex(), oneByOne.readIndex());
        EXPECT_EQ(repeated.lastSample(), oneByOne.lastSample());
        for (int b = 0; b < SoundRing::bufferCount; ++b)
            for (int i = 0; i < bufferSamples; ++i)
                ASSERT_EQ(repeated.sampleAt(b, i), oneByOne.sampleAt(b, i)) << b << " " << i;
    }
}

TEST(SoundRing, RequestOfAnotherLengthGetsSilenceAndLeavesTheRing)
{
    SoundRing ring;
    ring.start();
    queueRun(ring, 10, 1);
    for (int len : {2048, 8192, 2}) {
        EXPECT_EQ(request(ring, len), std::vector<int16_t>(static_cast<size_t>(len) / 2, 0)) << len;
        EXPECT_EQ(ring.readIndex(), 0);
        EXPECT_EQ(ring.writePos(), bufferSamples / 2 + 10);
    }
}

} // namespace
