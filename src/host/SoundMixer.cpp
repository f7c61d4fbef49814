#include "host/SoundMixer.h"

#include <algorithm>

#include "core/Emulation.h"
#include "host/Pal.h"
#include "host/SoundSource.h"

void SoundMixer::setFrequency(int64_t hz)
{
    int rate = theEmulation ? theEmulation->getSampleRate() : sampleRate;
    // No step length exists for these; the last good one stays.
    if (hz <= 0 || rate <= 0)
        return;
    sampleRate = rate;
    int64_t whole = hz / rate;
    ticksPerSample = static_cast<int>(std::min<int64_t>(whole, INT32_MAX));
    ticksRemainder = static_cast<int>(hz % rate);
}

void SoundMixer::runStep()
{
    // Every source is asked, muted or not, so each one's interval ends here.
    int sum = 0;
    for (SoundSource* source : sources)
        sum += source->sampleValue();
    // The sum wraps to 16 bits; it is not clipped.
    int16_t sample = muted ? 0 : static_cast<int16_t>(static_cast<int16_t>(static_cast<uint16_t>(sum)) >> volumeShift);
    palQueueSample(sample);

    // Both parts are below the sample rate unless the rate has just dropped,
    // so the carry is mostly a compare rather than a division.
    int carried = ticksRemainder + remainderAcc;
    int carry = 0;
    if (carried >= sampleRate) {
        carry = carried - sampleRate < sampleRate ? 1 : carried / sampleRate;
        carried -= carry * sampleRate;
    }
    clock += static_cast<uint64_t>(ticksPerSample) + static_cast<uint64_t>(carry);
    remainderAcc = carried;
}

void SoundMixer::addSource(SoundSource* source)
{
    sources.push_back(source);
}

void SoundMixer::removeSource(SoundSource* source)
{
    std::erase(sources, source);
}

void SoundMixer::setVolume(int v)
{
    if (v < minVolume || v > maxVolume)
        return;
    volume = v;
    volumeShift = maxVolume - v;
}
