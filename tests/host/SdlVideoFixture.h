#pragma once
// SDL's video subsystem for one test, under the dummy driver CTest sets (the
// test sets it itself when run by hand). Subsystems are reference-counted, so
// this coexists with other tests that start SDL.
#include <SDL.h>
#include <gtest/gtest.h>

class SdlVideoFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!SDL_getenv("SDL_VIDEODRIVER"))
            SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override
    {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};
