/*
 * Links port circuits to the tape: input comes from the emulation's WAV reader, and output goes to
 * whichever of the sound source and the core exist.
 */
#include "devices/TapeLines.h"

#include "core/Emulation.h"
#include "core/Platform.h"
#include "core/PlatformCore.h"
#include "devices/WavReader.h"
#include "host/GeneralSoundSource.h"

bool tapeInputLevel()
{
    WavReader* reader = theEmulation ? theEmulation->getWavReader() : nullptr;
    return reader && reader->getCurrentLevel();
}

void setTapeOutput(Platform* machine, GeneralSoundSource* sound, bool level)
{
    if (sound)
        sound->setValue(level);
    if (machine && machine->getCore())
        machine->getCore()->setTapeOut(level);
}
