#include "devices/ElapsedTimer.h"

#include "core/Emulation.h"

ElapsedTimer::ElapsedTimer()
{
    stop();
}

void ElapsedTimer::runStep()
{
    // Parked before onTimer, which may delete this timer: nothing after it.
    stop();
    onTimer();
}

void ElapsedTimer::start(int ms)
{
    if (!theEmulation)
        return;
    // 128 bits: a long timeout times a high master frequency passes 64.
    unsigned __int128 ticks = static_cast<unsigned __int128>(ms < 0 ? 0 : ms) *
                              static_cast<uint64_t>(theEmulation->getFrequency()) / 1000;
    unsigned __int128 due = ticks + theEmulation->getCurClock();
    clock = due < parkedClock ? static_cast<uint64_t>(due) : parkedClock - 1;
    paused = false;
}

void ElapsedTimer::stop()
{
    paused = true;
    clock = parkedClock;
}
