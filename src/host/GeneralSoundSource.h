#pragma once
// A one-bit level that a machine switches on and off: the beeper, the tape
// output. Its sample is the share of master ticks it spent high since the last
// sample, scaled to 0..4095, so a 50 % duty cycle gives about 2047.
#include <cstdint>

#include "host/SoundSource.h"

class GeneralSoundSource : public SoundSource {
public:
    static constexpr int fullLevel = 4095;

    ~GeneralSoundSource() override;

    void setValue(int level);
    int sampleValue() override;
    bool bringsMixerUpToDate() const override { return true; }
    // Low, or high, since its last sample: a machine whose beeper stands
    // still costs the mixer nothing.
    bool isSteady(int& level) const override;

private:
    void accountToNow();

    int value = 0;               // any non-zero level counts as high
    uint64_t lastSampleTime = 0; // master time of the last sample
    uint64_t lastChangeTime = 0; // master time up to which highTicks is counted
    int64_t highTicks = 0;       // ticks spent high since lastSampleTime
};
