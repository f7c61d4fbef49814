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
    noteLoudSources();
    const int sum = mixLoudSources();
    advanceSampleTime();
    queue(scaled(sum));
    flushQueued();
}

void SoundMixer::noteLoudSources()
{
    loudSources.clear();
    steadySum = 0;
    for (SoundSource* source : sources) {
        int level = 0;
        if (source->isSteady(level))
            steadySum += level;
        else
            loudSources.push_back(source);
    }
}

int SoundMixer::mixLoudSources() const
{
    // Every source is asked, muted or not, so each one's interval ends here;
    // a steady one would answer its level and restarts its interval itself.
    int sum = steadySum;
    for (SoundSource* source : loudSources)
        sum += source->sampleValue();
    return sum;
}

int16_t SoundMixer::scaled(int sum) const
{
    // The sum wraps to 16 bits; it is not clipped.
    return muted ? 0 : static_cast<int16_t>(static_cast<int16_t>(static_cast<uint16_t>(sum)) >> volumeShift);
}

void SoundMixer::advanceSampleTime()
{
    lastSampleTime = nextSampleTime;
    nextSampleTime += static_cast<uint64_t>(ticksPerSample) + static_cast<uint64_t>(carryAfter(remainderAcc));
}

void SoundMixer::queue(int16_t sample)
{
    queued[queuedCount++] = sample;
    if (queuedCount == batchSamples)
        flushQueued();
}

void SoundMixer::flushQueued()
{
    if (queuedCount == 0)
        return;
    palQueueSamples(queued, queuedCount);
    queuedCount = 0;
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
    // A steady source changes only after it brought the mixer up to date,
    // never within these samples.
    noteLoudSources();
    if (loudSources.empty()) {
        takeSteadyBefore(end);
        return;
    }
    // Each late sample is taken at its own time, so that sources reading the
    // current time see what they saw when sampled on time.
    Emulation* const emulation = theEmulation;
    const uint64_t now = emulation->getCurClock();
    takingSamples = true;
    while (nextSampleTime < end) {
        emulation->advanceCurClock(nextSampleTime);
        const int sum = mixLoudSources();
        advanceSampleTime();
        queue(scaled(sum));
    }
    emulation->advanceCurClock(now);
    takingSamples = false;
    flushQueued();
}

void SoundMixer::takeSteadyBefore(uint64_t end)
{
    // Samples that are all the same need no sample's own time. A few (a
    // catch-up between two changes) step on as usual; for more, the count
    // due and the times and the remainder after them come at once.
    constexpr int steppedSamples = 64;
    const int16_t sample = scaled(steadySum);
    for (int i = 0; i < steppedSamples; ++i) {
        if (nextSampleTime >= end) {
            flushQueued();
            return;
        }
        advanceSampleTime();
        queue(sample);
    }
    if (nextSampleTime >= end) {
        flushQueued();
        return;
    }
    uint64_t low = 1;
    uint64_t high = 1;
    while (sampleTimeAfter(high) < end) {
        low = high + 1;
        high *= 2;
    }
    while (low < high) {
        const uint64_t mid = low + (high - low) / 2;
        if (sampleTimeAfter(mid) >= end)
            high = mid;
        else
            low = mid + 1;
    }
    // low samples lie before end.
    const uint64_t count = low;
    lastSampleTime = sampleTimeAfter(count - 1);
    const uint64_t carried = static_cast<uint64_t>(remainderAcc) + count * static_cast<uint64_t>(ticksRemainder);
    nextSampleTime = sampleTimeAfter(count);
    remainderAcc = static_cast<int>(carried % static_cast<uint64_t>(sampleRate));
    flushQueued();
    palQueueRepeated(sample, count);
}

uint64_t SoundMixer::sampleTimeAfter(uint64_t samples) const
{
    // The carries of that many steps at once: each step carries the whole
    // sample rates in the remainder accumulated so far.
    const uint64_t carried = static_cast<uint64_t>(remainderAcc) +
                             samples * static_cast<uint64_t>(ticksRemainder);
    return nextSampleTime + samples * static_cast<uint64_t>(ticksPerSample) +
           carried / static_cast<uint64_t>(sampleRate);
}

void SoundMixer::scheduleBatchEnd()
{
    // A run ends after its first step at or past its target; a sample there
    // stays a step of its own, so every run ends where it did with one sample
    // a step. Between runs the target is 0.
    const uint64_t target = theEmulation ? theEmulation->getRunTarget() : 0;
    const uint64_t last = everySourceBringsMixerUpToDate() ? batchSamples - 1 : 0;
    if (target == 0 || sampleTimeAfter(last) < target) {
        clock = sampleTimeAfter(last);
        return;
    }
    // The first sample at or past the target; sample times only grow.
    uint64_t low = 0;
    uint64_t high = last;
    while (low < high) {
        const uint64_t mid = (low + high) / 2;
        if (sampleTimeAfter(mid) >= target)
            high = mid;
        else
            low = mid + 1;
    }
    clock = sampleTimeAfter(low);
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
    // The loud ones are noted at every run of samples without allocating.
    loudSources.reserve(sources.size());
    scheduleBatchEnd();
}

void SoundMixer::removeSource(SoundSource* source)
{
    catchUp();
    std::erase(sources, source);
    std::erase(loudSources, source);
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
