#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "host/Pal.h"

namespace {

TEST(PalSdlStartup, StartsSdlAndNotesTheProgramDirectory)
{
    std::string before = palGetProgramDir();
    ASSERT_TRUE(palSdlInit()) << SDL_GetError();
    EXPECT_STREQ(SDL_GetHint("SDL_WINDOWS_DISABLE_THREAD_NAMING"), "1");
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_TIMER | SDL_INIT_EVENTS),
              Uint32(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_TIMER | SDL_INIT_EVENTS));
    std::string dir = palGetProgramDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    // The test program itself lives there.
    EXPECT_TRUE(std::filesystem::exists(dir + "test_host"));
    palSdlQuit();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    palSetProgramDir(before);
}

} // namespace
