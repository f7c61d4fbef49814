/*
 * Samples queued by the main thread go into one ring, and the SDL callback fills each device
 * buffer from it. A sample rate has to be set before palStartAudio, which starts the ring and then
 * tries to open the device. If none opens, the queue functions still feed the ring, but without a
 * lock.
 */
#include "host/PalAudio.h"

#include <SDL.h>

#include "host/Pal.h"

namespace {

constexpr int defaultSampleRate = 48000;

SoundRing ring;
SDL_AudioDeviceID audioDevice = 0; // 0: none open, and then no callback runs
bool audioStarted = false;
int outputSampleRate = defaultSampleRate;

} // namespace

bool palSetSampleRate(int rate)
{
    // The device keeps the rate it was opened with.
    if (rate <= 0 || audioStarted)
        return false;
    outputSampleRate = rate;
    return true;
}

void palStartAudio()
{
    if (audioStarted)
        return;
    // Comes before the device opens, while no callback can be running, so no lock is needed.
    ring.start();

    SDL_AudioSpec wanted{};
    wanted.freq = outputSampleRate;
    wanted.format = AUDIO_S16LSB;
    wanted.channels = 1;
    wanted.samples = SoundRing::bufferSamples;
    wanted.callback = palAudioCallback;
    // No changes allowed: SDL converts when the hardware differs, so every
    // request is exactly one buffer. Without a device the program runs silent.
    audioDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    // SDL opens a device paused; the callback begins with this call.
    if (audioDevice != 0)
        SDL_PauseAudioDevice(audioDevice, 0);

    SDL_StartTextInput();
    // Set even when no device opened, so a later call does not try again and the rate stays fixed.
    audioStarted = true;
}

void palQueueSample(int16_t sample)
{
    if (audioDevice == 0) {
        ring.queue(sample);
        return;
    }
    SDL_LockAudioDevice(audioDevice);
    ring.queue(sample);
    SDL_UnlockAudioDevice(audioDevice);
}

void palQueueSamples(const int16_t* samples, int count)
{
    if (audioDevice != 0)
        SDL_LockAudioDevice(audioDevice);
    for (int i = 0; i < count; ++i)
        ring.queue(samples[i]);
    if (audioDevice != 0)
        SDL_UnlockAudioDevice(audioDevice);
}

void palQueueRepeated(int16_t sample, uint64_t count)
{
    if (audioDevice != 0)
        SDL_LockAudioDevice(audioDevice);
    ring.queueRepeated(sample, count);
    if (audioDevice != 0)
        SDL_UnlockAudioDevice(audioDevice);
}

void palAudioCallback(void*, uint8_t* stream, int len)
{
    ring.fill(stream, len);
}

void palCloseAudio()
{
    if (audioDevice != 0) {
        SDL_CloseAudioDevice(audioDevice);
        // Later queue calls then skip the lock, and a second close does nothing.
        audioDevice = 0;
    }
}

SoundRing& palSoundRing()
{
    return ring;
}

bool palAudioStarted()
{
    return audioStarted;
}

bool palAudioDeviceOpen()
{
    return audioDevice != 0;
}

int palOutputSampleRate()
{
    return outputSampleRate;
}
