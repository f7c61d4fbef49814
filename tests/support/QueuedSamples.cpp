/*
 * Rebuilds the queued samples from the ring's write position alone.
 */
#include "QueuedSamples.h"

#include "host/PalAudio.h"
#include "host/SoundRing.h"

std::vector<int16_t> queuedSamples()
{
    // A started ring begins writing half way into its second buffer.
    const SoundRing& ring = palSoundRing();
    // Counts whole buffers past buffer 1; adding bufferCount - 1 avoids a negative index. Write
    // index 1 at position bufferSamples / 2 gives 0 samples.
    const int count = (ring.writeIndex() + SoundRing::bufferCount - 1) % SoundRing::bufferCount * SoundRing::bufferSamples +
                      ring.writePos() - SoundRing::bufferSamples / 2;
    std::vector<int16_t> out;
    for (int i = 0; i < count; ++i) {
        int at = SoundRing::bufferSamples / 2 + i;
        out.push_back(ring.sampleAt((1 + at / SoundRing::bufferSamples) % SoundRing::bufferCount, at % SoundRing::bufferSamples));
    }
    return out;
}
