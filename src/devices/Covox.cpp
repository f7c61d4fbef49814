#include "devices/Covox.h"

#include "core/Emulation.h"

namespace {

constexpr int64_t fullScale = 4095;

uint64_t now()
{
    return theEmulation->getCurClock();
}

} // namespace

// The sum starts with the converter, so one made while the emulation runs
// averages its first sample over its own life only.
Covox::Covox(int bits) : bits(bits), lastChangeTime(now()), lastSampleTime(now()) {}

Covox::~Covox()
{
    bringMixerUpToDate();
}

void Covox::setValue(int v)
{
    bringMixerUpToDate();
    const uint64_t time = now();
    sum += static_cast<int64_t>(value) * static_cast<int64_t>(time - lastChangeTime);
    lastChangeTime = time;
    value = v;
}

int Covox::sampleValue()
{
    const uint64_t time = now();
    const int64_t area = sum + static_cast<int64_t>(value) * static_cast<int64_t>(time - lastChangeTime);
    const int64_t interval = static_cast<int64_t>(time - lastSampleTime);
    lastChangeTime = time;
    lastSampleTime = time;
    sum = 0;
    int64_t result = 0;
    if (interval != 0) {
        // area × 4095 / interval, in two parts so that the product cannot
        // overflow however long the interval.
        result = (area / interval * fullScale + area % interval * fullScale / interval) >> (bits - 1);
    }
    return muted ? 0 : static_cast<int>(result);
}
