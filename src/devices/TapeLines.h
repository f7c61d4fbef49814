#pragma once
// The tape lines as a machine's port circuits drive and read them: the input
// is the tape player's level, the output goes to the sound source that lets
// it be heard and to the machine's core, which records it.

class GeneralSoundSource;
class Platform;

// The player's level at the present emulated time; low without a tape.
bool tapeInputLevel();

// The output of the machine's circuit: to the sound source when there is
// one, to the core when the machine has one.
void setTapeOutput(Platform* machine, GeneralSoundSource* sound, bool level);
