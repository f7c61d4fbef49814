#include "machines/mikrosha/MikroshaPit8253SoundSource.h"

#include "devices/Pit8253.h"

namespace {
constexpr int soundCounter = 2;
}

void MikroshaPit8253SoundSource::accumulate()
{
    // The sum changes: samples due before now are taken first.
    bringMixerUpToDate();
    if (!pit)
        return;
    // Only counter 2 is heard. The other two are brought up to date when
    // they are read or programmed, and their intervals restart at every
    // sample, so their clocks are counted all the same.
    pit->counter(soundCounter).update();
    if (gate)
        total += pit->counter(soundCounter).getAvgOut();
}

void MikroshaPit8253SoundSource::setGate(bool open)
{
    accumulate();
    gate = open;
}

int MikroshaPit8253SoundSource::sampleValue()
{
    accumulate();
    const int v = total;
    total = 0;
    if (pit)
        for (int i = 0; i < Pit8253::counterCount; ++i) {
            if (i == soundCounter)
                pit->counter(i).resetAvg();
            else
                pit->counter(i).takeLowShare();
        }
    return muted ? 0 : v;
}
