#pragma once
// The single sound mixer, object "soundMixer": an active device that takes one
// output sample per sample interval of emulated time, adds up the levels of
// every sound source, applies mute and volume, and queues the sample to the
// host. Its interval is the master frequency (times the speed factor) over the
// sample rate, kept exact by carrying the remainder, so the host gets its rate
// at any speed.
//
// Stepping the scheduler at every sample would cut the other devices' runs
// ahead short 48000 times a second, so while every source allows it (see
// SoundSource::bringsMixerUpToDate) the mixer takes its samples late, in
// batches: its clock is the time of the last sample of a batch, and whatever
// changes what a sample would be first calls catchUp(), which takes every
// sample due by the current time as if at its own time. The samples queued are
// the same as one at a time; after every scheduler run none is pending.
//
// Sources that say they are steady (SoundSource::isSteady) are not asked;
// while every one is, the samples are all the same and are taken at once, and
// a batch's samples reach the host under one lock.
#include <cstdint>
#include <vector>

#include "core/ActiveDevice.h"

class SoundSource;

class SoundMixer : public ActiveDevice {
public:
    static constexpr int minVolume = 1;
    static constexpr int maxVolume = 5;
    static constexpr int batchSamples = 256;

    // hz: the master frequency, times the speed factor while running fast. The
    // sample rate is read from the emulation. The clock divider is not touched.
    void setFrequency(int64_t hz) override;
    // Takes every sample due by its clock, then sets the clock to the end of
    // the next batch.
    void runStep() override;
    // One sample at nextSampleTime, whatever the current time.
    void takeSample();
    // Takes every sample whose time has come: within a scheduler run those at
    // or before the current time (the mixer, registered first, wins a tie);
    // between runs those before it (one at the current time waits for the run).
    void catchUp();
    // The clock again from the next sample: the batch, the interval or the
    // scheduler's run target changed.
    void scheduleBatchEnd();

    void addSource(SoundSource* source);
    void removeSource(SoundSource* source);
    void toggleMute();
    bool isMuted() const { return muted; }
    // Volume steps 1 to 5, each a halving below full scale; others are ignored.
    void setVolume(int v);
    int getVolume() const { return volume; }
    int getTicksPerSample() const { return ticksPerSample; }
    uint64_t getNextSampleTime() const { return nextSampleTime; }
    uint64_t getLastSampleTime() const { return lastSampleTime; }

private:
    void takeSamplesBefore(uint64_t end);
    int mixLoudSources() const;
    int16_t scaled(int sum) const;
    void advanceSampleTime();
    void queue(int16_t sample);
    void flushQueued();
    int carryAfter(int& acc) const;
    uint64_t sampleTimeAfter(uint64_t samples) const;
    void takeSteadyBefore(uint64_t end);
    bool everySourceBringsMixerUpToDate() const;
    void noteLoudSources();

    std::vector<SoundSource*> sources;
    std::vector<SoundSource*> loudSources; // those not steady, noted when a run of samples begins
    int steadySum = 0;                     // the levels of the steady ones
    int sampleRate = 48000;
    int ticksPerSample = 300; // whole master ticks per sample
    int ticksRemainder = 0;   // master frequency mod sampleRate
    int remainderAcc = 0;     // carried remainder, always below sampleRate
    uint64_t nextSampleTime = 0;
    uint64_t lastSampleTime = 0;  // of the last sample taken
    int16_t queued[batchSamples]; // samples not yet handed to the host
    int queuedCount = 0;
    bool takingSamples = false; // a source asked for its level cannot start a catch-up
    bool muted = false;
    int volume = 4;
    int volumeShift = 0; // full scale until the configuration sets a volume
};
