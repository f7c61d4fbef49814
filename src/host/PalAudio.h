#pragma once
// The SDL half's audio output: one device, opened once by palStartAudio and
// closed once by palCloseAudio, fed through the sample ring. The main thread
// queues every sample under the device's lock; SDL calls the callback on its
// audio thread with that lock held, and the callback touches nothing but the
// ring (never the emulation or the log).
#include <cstdint>

#include "host/SoundRing.h"

void palAudioCallback(void* userdata, uint8_t* stream, int len);

// For the host layer's tests.
SoundRing& palSoundRing();
bool palAudioStarted();
bool palAudioDeviceOpen();
int palOutputSampleRate();
