/*
 * Pumps first, so that pending system events are queued before the loop drains them.
 */
#include "TakeQuitRequests.h"

#include <SDL.h>

bool takeQuitRequests()
{
    SDL_PumpEvents();
    SDL_Event event;
    bool any = false;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) == 1)
        any = true;
    return any;
}
