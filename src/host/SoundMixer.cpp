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
    // The samples due were taken at the old interval.
    catchUp();
    sampleRate = rate;
    int64_t whole = hz / rate;
    ticksPerSample = static_cast<int>(std::min<int64_t>(whole, INT32_MAX));
    ticksRemainder = static_cast<int>(hz % rate);
    scheduleBatchEnd();
}

void SoundMixer::runStep()
{
    takeSamplesBefore(clock + 1);
    scheduleBatchEnd();
}

void SoundMixer::takeSample()
{
    // Every source is asked, muted or not, so each one's interval ends here.
    int sum = 0;
    for (SoundSource* source : sources)
        sum += source->sampleValue();
    // The sum wraps to 16 bits; it is not clipped.
    int16_t sample = muted ? 0 : static_cast<int16_t>(static_cast<int16_t>(static_cast<uint16_t>(sum)) >> volumeShift);
    palQueueSample(sample);
    nextSampleTime += static_cast<uint64_t>(ticksPerSample) + static_cast<uint64_t>(carryAfter(remainderAcc));
}

int SoundMixer::carryAfter(int& acc) const
{
    // Both parts are below the sample rate unless the rate has just dropped,
    // so the carry is mostly a compare rather than a division.
    int carried = ticksRemainder + acc;
    int carry = 0;
    if (carried >= sampleRate) {
        carry = carried - sampleRate < sampleRate ? 1 : carried / sampleRate;
        carried -= carry * sampleRate;
    }
    acc = carried;
    return carry;
}

void SoundMixer::catchUp()
{
    Emulation* const emulation = theEmulation;
    if (!emulation || paused || takingSamples)
        return;
    const uint64_t now = emulation->getCurClock();
    const uint64_t end = emulation->getRunTarget() != 0 ? now + 1 : now;
    if (nextSampleTime >= end)
        return;
    takeSamplesBefore(end);
    if (nextSampleTime > clock)
        scheduleBatchEnd();
}

void SoundMixer::takeSamplesBefore(uint64_t end)
{
    // Each late sample is taken at its own time, so that sources reading the
    // current time see what they saw when sampled on time.
    Emulation* const emulation = theEmulation;
    const uint64_t now = emulation->getCurClock();
    takingSamples = true;
    while (nextSampleTime < end) {
        emulation->advanceCurClock(nextSampleTime);
        takeSample();
    }
    emulation->advanceCurClock(now);
    takingSamples = false;
}

void SoundMixer::scheduleBatchEnd()
{
    // A run ends after its first step at or past its target; a sample there
    // stays a step of its own, so every run ends where it did with one sample
    // a step. Between runs the target is 0.
    const uint64_t target = theEmulation ? theEmulation->getRunTarget() : 0;
    const int count = everySourceBringsMixerUpToDate() ? batchSamples : 1;
    uint64_t end = nextSampleTime;
    int acc = remainderAcc;
    for (int i = 1; i < count && (target == 0 || end < target); ++i)
        end += static_cast<uint64_t>(ticksPerSample) + static_cast<uint64_t>(carryAfter(acc));
    clock = end;
}

bool SoundMixer::everySourceBringsMixerUpToDate() const
{
    // Asked again for every batch: a source joins the mixer from its base
    // constructor, before it can answer for itself.
    for (const SoundSource* source : sources)
        if (!source->bringsMixerUpToDate())
            return false;
    return true;
}

void SoundMixer::addSource(SoundSource* source)
{
    catchUp();
    sources.push_back(source);
    scheduleBatchEnd();
}

void SoundMixer::removeSource(SoundSource* source)
{
    catchUp();
    std::erase(sources, source);
}

void SoundMixer::toggleMute()
{
    catchUp();
    muted = !muted;
}

void SoundMixer::setVolume(int v)
{
    if (v < minVolume || v > maxVolume)
        return;
    catchUp();
    volume = v;
    volumeShift = maxVolume - v;
}
