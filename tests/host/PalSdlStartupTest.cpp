#include <gtest/gtest.h>

#include <SDL.h>

#include <csignal>
#include <filesystem>

#include "core/StopRequest.h"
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

// SIGTERM and SIGINT only raise the stop flag, which a configuration reading
// looks at line by line; the event loop ends on it before its next pass.
TEST(PalSdlStartup, StopSignalsRaiseTheStopFlag)
{
    std::string before = palGetProgramDir();
    ASSERT_TRUE(palSdlInit()) << SDL_GetError();
    for (int signal : {SIGTERM, SIGINT}) {
        clearStopRequest();
        ASSERT_EQ(std::raise(signal), 0);
        EXPECT_TRUE(stopRequested()) << signal;
        palRunEventLoop();
    }
    ASSERT_EQ(std::raise(SIGTERM), 0) << "the handler stays for a second signal";
    EXPECT_TRUE(stopRequested());
    clearStopRequest();
    palSdlQuit();
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    palSetProgramDir(before);
}

} // namespace
