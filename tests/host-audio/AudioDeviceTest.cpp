// The audio device changes the host layer's state for good (the sample rate is
// fixed once it starts), so it is tested in a program of its own.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "host/Pal.h"
#include "host/PalAudio.h"

namespace {

TEST(HostAudio, SampleRateIsFixedOnceTheDeviceStarts)
{
    // Headless: a machine without sound hardware still opens the dummy device.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO | SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_FALSE(palAudioStarted());
    EXPECT_FALSE(palSetSampleRate(0));
    EXPECT_FALSE(palSetSampleRate(-44100));
    EXPECT_EQ(palOutputSampleRate(), 48000);
    EXPECT_TRUE(palSetSampleRate(44100));
    EXPECT_EQ(palOutputSampleRate(), 44100);

    palStartAudio();
    EXPECT_TRUE(palAudioStarted());
    EXPECT_TRUE(palAudioDeviceOpen()) << "the dummy driver opens: " << SDL_GetError();
    EXPECT_TRUE(SDL_IsTextInputActive());
    EXPECT_FALSE(palSetSampleRate(22050));
    EXPECT_EQ(palOutputSampleRate(), 44100);

    // Samples queue under the device's lock while its thread runs.
    for (int i = 0; i < 5000; ++i)
        palQueueSample(static_cast<int16_t>(i));
    EXPECT_EQ(palSoundRing().lastSample(), 4999) << "read on the main thread: the callback never writes it";

    palCloseAudio();
    EXPECT_FALSE(palAudioDeviceOpen());
    palQueueSample(1); // without a device the producer goes on filling the ring
    SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_VIDEO);
}

} // namespace
