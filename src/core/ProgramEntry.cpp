#include "core/ProgramEntry.h"

#include "core/Emulation.h"
#include "host/Pal.h"

int kadmiMain(int argc, char** argv)
{
    if (!palInit(argc, argv))
        return 1;
    // The emulation may already have posted a quit (no machine could run); the
    // loop then ends at its first pass.
    Emulation* emulation = new Emulation(argc, argv);
    palStartAudio();
    palRunEventLoop();
    delete emulation;
    palQuit();
    return 0;
}
