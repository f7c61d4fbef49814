// Start-up and shut-down of SDL for both programs.
#include <SDL.h>

#include "host/Pal.h"

bool palSdlInit()
{
    // Only Windows reads this hint; elsewhere it is harmless, and setting it
    // everywhere keeps the start-up the same on every host.
    SDL_SetHint("SDL_WINDOWS_DISABLE_THREAD_NAMING", "1");
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_JOYSTICK |
                 SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER) != 0)
        return false;
    return true;
}

void palSdlQuit()
{
    SDL_Quit();
}
