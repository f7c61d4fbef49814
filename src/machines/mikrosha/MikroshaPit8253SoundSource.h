#pragma once
// The Mikrosha's speaker: counter 2 of the 8253, its output let through to
// the speaker by bit 1 of the first 8255's port C (the circuit sets the gate
// below; bit 2 of the same port is the counter's own GATE input).
//
// The level is a running sum: every port C write and every sample adds the
// counter's high share since the last sample while the gate is open, and a
// sample hands the sum over and starts again. So a program that writes port C
// often sounds louder; that is deliberate and kept.
//
// Counter 2 is externally clocked: it is brought up to date only here, on
// port C writes and samples, never by the program's reads of it. Created and
// owned by MikroshaPpi8255Circuit; not in the factory.
#include "devices/Pit8253SoundSource.h"

class MikroshaPit8253SoundSource : public Pit8253SoundSource {
public:
    // Brings the counters up to date and, while the gate is open, adds
    // counter 2's high share since the last sample to the sum.
    void accumulate();
    void setGate(bool open);

    int sampleValue() override;

private:
    bool gate = false;
    int total = 0;
};
