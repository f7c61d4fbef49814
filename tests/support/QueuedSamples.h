#pragma once
// The samples the sound mixer has queued to the host's ring, read back in order.
#include <cstdint>
#include <vector>

#include "host/PalAudio.h"
#include "host/SoundRing.h"

// Every sample queued since the ring was started, in order (up to the ring's
// two and a half buffers before the oldest are overwritten).
inline std::vector<int16_t> queuedSamples()
{
    const SoundRing& ring = palSoundRing();
    const int count = (ring.writeIndex() + SoundRing::bufferCount - 1) % SoundRing::bufferCount * SoundRing::bufferSamples +
                      ring.writePos() - SoundRing::bufferSamples / 2;
    std::vector<int16_t> out;
    for (int i = 0; i < count; ++i) {
        int at = SoundRing::bufferSamples / 2 + i;
        out.push_back(ring.sampleAt((1 + at / SoundRing::bufferSamples) % SoundRing::bufferCount, at % SoundRing::bufferSamples));
    }
    return out;
}
