/*
 * Reads time and sleeps through the replacement clock when one is set, otherwise through SDL.
 */
#include <SDL.h>

#include "host/Pal.h"
#include "host/PalClock.h"

namespace {
const PalClockSource* clockSource = nullptr;
}

void palSetClockSource(const PalClockSource* source)
{
    // Only the pointer is kept, so the source must outlive its use.
    clockSource = source;
}

uint64_t palCounter()
{
    return clockSource ? clockSource->counter() : SDL_GetPerformanceCounter();
}

uint64_t palCounterFrequency()
{
    return clockSource ? clockSource->frequency : SDL_GetPerformanceFrequency();
}

void palSleep(uint64_t counts)
{
    if (clockSource) {
        clockSource->sleep(counts);
        return;
    }
    uint64_t frequency = SDL_GetPerformanceFrequency();
    // Rounds down to whole milliseconds: 2500 counts at 1000000 per second wait 2 ms.
    if (frequency != 0)
        SDL_Delay(static_cast<Uint32>(counts * 1000 / frequency));
}

bool palSetMaxFps(int)
{
    return true;
}

bool palSetVsync(bool)
{
    return true;
}

std::string palDefaultPlatform()
{
    return std::string();
}
