#pragma once
// The single sound mixer, object "soundMixer": an active device that runs once
// per output sample in emulated time, adds up the levels of every sound source,
// applies mute and volume, and queues the sample to the host. Its interval is
// the master frequency (times the speed factor) over the sample rate, kept
// exact by carrying the remainder, so the host gets its rate at any speed.
#include <cstdint>
#include <vector>

#include "core/ActiveDevice.h"

class SoundSource;

class SoundMixer : public ActiveDevice {
public:
    static constexpr int minVolume = 1;
    static constexpr int maxVolume = 5;

    // hz: the master frequency, times the speed factor while running fast. The
    // sample rate is read from the emulation. The clock divider is not touched.
    void setFrequency(int64_t hz) override;
    void runStep() override;

    void addSource(SoundSource* source);
    void removeSource(SoundSource* source);
    void toggleMute() { muted = !muted; }
    bool isMuted() const { return muted; }
    // Volume steps 1 to 5, each a halving below full scale; others are ignored.
    void setVolume(int v);
    int getVolume() const { return volume; }
    int getTicksPerSample() const { return ticksPerSample; }

private:
    std::vector<SoundSource*> sources;
    int sampleRate = 48000;
    int ticksPerSample = 300; // whole master ticks per sample
    int ticksRemainder = 0;   // master frequency mod sampleRate
    int remainderAcc = 0;     // carried remainder, always below sampleRate
    bool muted = false;
    int volume = 4;
    int volumeShift = 0; // full scale until the configuration sets a volume
};
