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
    pit->updateAll();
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
        for (int i = 0; i < Pit8253::counterCount; ++i)
            pit->counter(i).resetAvg();
    return muted ? 0 : v;
}
