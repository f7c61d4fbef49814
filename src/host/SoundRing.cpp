#include "host/SoundRing.h"

#include <algorithm>
#include <cstring>

void SoundRing::start()
{
    // Samples queued before the device existed (a program loaded from the
    // command line runs the machine first) would break the silent lead-in.
    std::memset(buffers, 0, sizeof(buffers));
    read = 0;
    write = 1;
    pos = bufferSamples / 2;
    last = 0;
}

void SoundRing::queue(int16_t sample)
{
    last = sample;
    buffers[write][pos] = sample;
    if (++pos == bufferSamples) {
        pos = 0;
        write = (write + 1) % bufferCount;
    }
}

void SoundRing::queueRepeated(int16_t sample, uint64_t count)
{
    if (count == 0)
        return;
    last = sample;
    // Past three buffers every sample would be overwritten again: only the
    // last buffers' worth is written, ending where count samples would.
    constexpr uint64_t ringSamples = static_cast<uint64_t>(bufferCount) * bufferSamples;
    if (count > ringSamples) {
        const uint64_t skipped = (count - ringSamples) / bufferSamples * bufferSamples;
        write = static_cast<int>((write + skipped / bufferSamples) % bufferCount);
        count -= skipped;
    }
    while (count > 0) {
        const int span = static_cast<int>(std::min<uint64_t>(count, static_cast<uint64_t>(bufferSamples - pos)));
        std::fill_n(buffers[write] + pos, span, sample);
        pos += span;
        count -= static_cast<uint64_t>(span);
        if (pos == bufferSamples) {
            pos = 0;
            write = (write + 1) % bufferCount;
        }
    }
}

void SoundRing::fill(uint8_t* stream, int len)
{
    if (len != requestBytes) {
        std::memset(stream, 0, static_cast<size_t>(len > 0 ? len : 0));
        return;
    }
    if (read != write) {
        std::memcpy(stream, buffers[read], requestBytes);
        read = (read + 1) % bufferCount;
        return;
    }
    const size_t queuedBytes = static_cast<size_t>(pos) * sizeof(int16_t);
    std::memcpy(stream, buffers[write], queuedBytes);
    for (int i = pos; i < bufferSamples; ++i)
        std::memcpy(stream + i * sizeof(int16_t), &last, sizeof(int16_t));
    pos = 0;
}
