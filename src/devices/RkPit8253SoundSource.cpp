/*
 * Makes one sample from chained counters: counter 1 is updated before counter 2, because its
 * pulses are what counter 2 is advanced by.
 */
#include "devices/RkPit8253SoundSource.h"

#include "devices/Pit8253.h"

int RkPit8253SoundSource::sampleValue()
{
    if (!pit)
        return 0;
    Pit8253Counter& tone = pit->counter(0);
    Pit8253Counter& clock = pit->counter(1);
    Pit8253Counter& gate = pit->counter(2);
    tone.update();
    clock.update();
    // Counter 2 counts the rising edges of counter 1's output.
    gate.advance(static_cast<uint64_t>(clock.getPulses()));
    const int v = gate.getOut() ? 0 : lowShare(tone);
    tone.resetAvg();
    clock.resetAvg();
    gate.resetAvg();
    // Muting comes last, so the counters advance alike whether heard or not.
    return muted ? 0 : v;
}
