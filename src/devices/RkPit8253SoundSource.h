#pragma once
// The sound of an 8253 wired so that counter 0 makes the tone, counter 1's
// output clocks counter 2 and counter 2's output gates the tone. The sample is counter 0's low share, 0 to 4096, while counter 2's
// output is low, else nothing.
#include "devices/Pit8253SoundSource.h"

class RkPit8253SoundSource : public Pit8253SoundSource {
public:
    int sampleValue() override;
};
