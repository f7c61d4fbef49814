#include "host/GeneralSoundSource.h"

#include <algorithm>

#include "core/Emulation.h"

void GeneralSoundSource::accountToNow()
{
    uint64_t now = theEmulation->getCurClock();
    if (value != 0)
        highTicks += static_cast<int64_t>(now - lastChangeTime);
    lastChangeTime = now;
}

GeneralSoundSource::~GeneralSoundSource()
{
    // The samples still due are asked of this source while it can answer.
    bringMixerUpToDate();
}

bool GeneralSoundSource::isSteady(int& level) const
{
    if (value == 0 && highTicks == 0) {
        level = 0;
        return true;
    }
    // High all the time since the last sample, and the next sample comes
    // later (a sample at the same time has an empty interval).
    if (value != 0 && highTicks == static_cast<int64_t>(lastChangeTime - lastSampleTime) &&
        nextMixerSampleTime() > lastSampleTime) {
        level = muted ? 0 : fullLevel;
        return true;
    }
    return false;
}

void GeneralSoundSource::setValue(int level)
{
    // Only high or low counts: the same again changes no sample (a port
    // written over and over with the same bit).
    if ((level != 0) == (value != 0)) {
        value = level;
        return;
    }
    bringMixerUpToDate();
    // The mixer may have passed a steady source by: its interval begins at
    // the last sample all the same, at the level it held.
    int steady = 0;
    if (isSteady(steady)) {
        lastSampleTime = std::max(lastSampleTime, lastMixerSampleTime());
        lastChangeTime = lastSampleTime;
        highTicks = 0;
    }
    accountToNow();
    value = level;
}

int GeneralSoundSource::sampleValue()
{
    accountToNow();
    uint64_t now = theEmulation->getCurClock();
    uint64_t interval = now - lastSampleTime;
    // A level that stayed put over the interval (nearly always) needs no division.
    int level = 0;
    if (interval != 0 && highTicks != 0)
        level = highTicks == static_cast<int64_t>(interval)
                    ? fullLevel
                    : static_cast<int>(highTicks * fullLevel / static_cast<int64_t>(interval));
    // The averaging restarts at every sample, muted or not, so unmuting shows
    // no stale level.
    lastSampleTime = now;
    highTicks = 0;
    return muted ? 0 : level;
}
