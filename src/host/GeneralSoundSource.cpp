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

void GeneralSoundSource::setValue(int level)
{
    bringMixerUpToDate();
    // The mixer may have passed a quiet source by: its interval begins at the
    // last sample all the same.
    if (isQuiet())
        lastSampleTime = std::max(lastSampleTime, lastMixerSampleTime());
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
