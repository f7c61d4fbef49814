#pragma once
// Records a machine's tape output, the bit its port wiring keeps in the
// machine's core, at 44100 samples per emulated second into a file that the
// tape player reads back (object name "wavWriter"; made by a tape redirector
// for a ".wav" or ".csw" name, not by the factory):
//
//   WAV  44-byte header (PCM, 1 channel, 44100 Hz, 8 bits), then one byte a
//        sample: 0xE0 high, 0x20 low
//   CSW  32-byte version 1.1 header, RLE, flags bit 0 = level of the first
//        run; then runs: a length below 256 as one byte, else 0 and 4 bytes
//
// The silence before the tape output first changes is dropped; a CSW file
// starts with a run of one sample at the level the output had before.
//
// The header describes what has been written at every flush (once an emulated
// second) and at the end, so a recording cut short by a crash or a kill still
// plays up to its last flush. A file that cannot be created records nothing.
#include <cstdint>
#include <string>

#include "core/ActiveDevice.h"
#include "host/PalFile.h"

class Platform;
class PlatformCore;

class WavWriter : public ActiveDevice {
public:
    static constexpr int sampleRate = 44100;
    static constexpr uint8_t highSample = 0xE0;
    static constexpr uint8_t lowSample = 0x20;

    WavWriter(Platform* machine, const std::string& fileName, bool csw);
    // Finishes the file.
    ~WavWriter() override;

    // One sample of the tape output.
    void runStep() override;
    std::string getPropertyValue(const std::string& propertyName) override;

    bool isFileOpen() const { return fileOpen; }
    int getPeriod() const { return period; }

private:
    void writeWavHeader();
    void writeCswHeader();
    void writeRun(int64_t length);
    // Brings the header up to what has been written; moving the file position
    // hands everything buffered to the system on the way.
    void flush();
    void finish();

    PlatformCore* core = nullptr; // not owned; the owning machine's
    int period = 1;               // master ticks per sample, at least 1
    PalFile file;
    bool fileOpen = false;
    std::string fileName;
    bool csw = false;
    bool initialLevel = false;    // the tape output when recording was set up
    int64_t sampleCount = 0;      // samples since the level first changed
    int64_t runLength = 1;        // CSW: the run being counted
    bool runLevel = false;
    int flushInterval = sampleRate; // samples between flushes
    int samplesSinceFlush = 0;
};
