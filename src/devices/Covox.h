#pragma once
// A digital-to-analogue converter of 1 to 16 bits that a machine's port
// circuit writes. It is its own sound source: the written values averaged over
// each sample, a value v of n bits giving v × 4095 shifted right by n − 1, so
// an 8-bit Covox at 255 gives 8158.
#include <cstdint>

#include "host/SoundSource.h"

class Covox : public SoundSource {
public:
    static constexpr int minBits = 1;
    static constexpr int maxBits = 16;

    explicit Covox(int bits);
    ~Covox() override;

    void setValue(int v);
    int sampleValue() override;
    bool bringsMixerUpToDate() const override { return true; }

private:
    int bits;
    int value = 0;            // the last value written
    int64_t sum = 0;          // value × master ticks since the last sample
    uint64_t lastChangeTime;  // master time up to which sum is counted
    uint64_t lastSampleTime;
};
