#pragma once
// The emulation's single tape player, object "wavReader" (made by the
// Emulation, not by the factory). It turns a recording into the one-bit
// tape-input level that every machine's tape port reads, as a function of
// emulated time, and lets the user hear it through its sound source.
//
// Files played (all numbers little-endian):
//   WAV  "RIFF" size "WAVE", then chunks (id, size, content; no pad byte after
//        an odd size); "fmt " gives PCM, 1 or 2 channels, the sample rate and
//        8 or 16 bits (8-bit unsigned around 128, 16-bit signed, left first);
//        the samples are the content of "data".
//   CSW  version 1 (1.0 and 1.1): a 32-byte header, "Compressed Square Wave"
//        0x1A, major 1, minor, rate (2 bytes), compression 1 (RLE), flags
//        (bit 0: the first run is high; only from version 1.1 on), 3 reserved
//        bytes; then runs: a byte 1..255, or 0 and a 4-byte length.
//
// Decoding is lazy: asked for the level, the reader consumes every sample due
// by the current time, one per sample period of the file. A 16-bit sample is
// scaled to 8 bits and the level switches with a little hysteresis (above 2 to
// go high, not above -2 to go low), so a noisy silence does not chatter.
//
// Properties: "channel" = left | right | mix (which half of a stereo file),
// "speedUpFactor" = n (the emulation's speed while a file plays; 0 or a word
// means 1). Read back also "currentFile" and "position" (m:ss[/m:ss]).
//
// A tape redirector that hands a file over is told when its playback ends
// (closeFile); a redirector that goes away first calls forgetOwner.
#include <cstdint>
#include <memory>
#include <string>

#include "core/EmuObject.h"
#include "host/PalFile.h"

class TapeRedirector;
class WavSoundSource;

class WavReader : public EmuObject {
public:
    enum Channel { CHANNEL_LEFT = 0, CHANNEL_RIGHT = 1, CHANNEL_MIX = 2 };
    static constexpr int maxSpeedUpFactor = 100;

    WavReader();
    ~WavReader() override;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    std::string getPropertyValue(const std::string& propertyName) override;

    // Starts playing name at the current emulated time (a file already playing
    // is stopped first). On failure the message and the name are logged, the
    // reader stays idle and the answer is false.
    bool openFile(const std::string& name, TapeRedirector* owner);
    // The open-tape command: stops a file that plays (answering false; the
    // owner is not told), otherwise asks for a file and plays it.
    bool openOrStop();
    // The tape-input level at the emulation's current time; false while idle.
    bool getCurrentLevel();
    bool isPlaying() const { return playing; }
    // A redirector that is going away: it is no longer told of the end.
    void forgetOwner(TapeRedirector* redirector);

    WavSoundSource* getSoundSource() const { return soundSource.get(); }

private:
    // Each answers null when the header is good, else the message to log.
    const char* readHeader();
    const char* readWavHeader(int64_t fileSize);
    const char* readCswHeader(int64_t fileSize);

    void nextSample();
    void nextWavSample();
    void nextCswSample();
    int readWavValue();
    // Samples of the file in elapsed master ticks.
    int64_t samplesBy(uint64_t elapsed, int64_t frequency) const;

    // Stops playing; the redirector that handed the file over is told only at
    // the end of the data.
    void stop();
    void stopAtEnd();
    std::string formatPosition() const;

    PalFile file;
    std::string fileName;
    bool isCsw = false;
    int channels = 1;
    int sampleRate = 0;      // samples per second
    int bytesPerSample = 1;  // 1 or 2
    int64_t sampleCount = 0; // WAV: sample frames in the data chunk
    int64_t fileSize = 0;
    int64_t filePos = 0;     // CSW: where the next run byte is
    bool playing = false;
    uint64_t startTime = 0;  // master ticks when playback began
    uint64_t elapsedLimit64 = 0; // the longest time whose samples 64 bits can count
    int64_t currentSample = 0;
    bool level = false;
    int64_t cswRunLeft = 0;  // samples left in the current run
    bool notEnded = false;   // cleared once the data is used up
    int channel = CHANNEL_LEFT;
    int speedUpFactor = 1;
    std::unique_ptr<WavSoundSource> soundSource;
    TapeRedirector* owner = nullptr; // not owned; may be none
};
