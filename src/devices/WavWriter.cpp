#include "devices/WavWriter.h"

#include <algorithm>
#include <cstring>

#include "core/Emulation.h"
#include "core/Platform.h"
#include "core/PlatformCore.h"

namespace {

constexpr int wavRiffSizeOffset = 4;
constexpr int wavDataSizeOffset = 40;
constexpr int wavSizeBeforeData = 36; // the RIFF size counts from offset 8
constexpr int fmtChunkSize = 16;
constexpr int pcmFormat = 1;
constexpr int bitsPerSample = 8;

constexpr char cswSignature[] = "Compressed Square Wave\x1A";
constexpr int cswSignatureSize = 23;
constexpr int cswFlagsOffset = 28;
constexpr int cswReservedSize = 3;
constexpr int rleCompression = 1;
constexpr int64_t longestShortRun = 255; // longer runs take 0 and 4 bytes

// 13.5 hours: past this the file would need lengths the reader refuses.
constexpr int64_t maxSamples = INT32_MAX - 1;

void writeTag(PalFile& file, const char* tag)
{
    for (size_t i = 0; i < std::strlen(tag); ++i)
        file.write8(static_cast<uint8_t>(tag[i]));
}

} // namespace

WavWriter::WavWriter(Platform* machine, const std::string& name, bool csw) : csw(csw)
{
    setName("wavWriter");
    setPlatform(machine);
    core = machine ? machine->getCore() : nullptr;
    // Below 44.1 kHz of master clock a sample still takes a tick, so the
    // scheduler never steps the writer without time passing.
    const int64_t frequency = theEmulation->getFrequency();
    period = static_cast<int>(std::max<int64_t>(1, frequency / sampleRate));
    // An emulated second of samples, fewer when a slow master clock stretches them.
    flushInterval = static_cast<int>(std::clamp<int64_t>(frequency / period, 1, sampleRate));
    fileOpen = file.open(name, "w");
    initialLevel = core && core->getTapeOut();
    if (!fileOpen) {
        clock = parkedClock; // nothing to record
        return;
    }
    fileName = name;
    if (csw) {
        writeCswHeader();
        runLength = 1;
        runLevel = initialLevel;
    } else {
        writeWavHeader();
    }
}

WavWriter::~WavWriter()
{
    if (fileOpen)
        finish();
}

void WavWriter::writeWavHeader()
{
    writeTag(file, "RIFF");
    file.write32(wavSizeBeforeData);
    writeTag(file, "WAVE");
    writeTag(file, "fmt ");
    file.write32(fmtChunkSize);
    file.write16(pcmFormat);
    file.write16(1); // channels
    file.write32(sampleRate);
    file.write32(sampleRate); // bytes per second
    file.write16(1);          // block align
    file.write16(bitsPerSample);
    writeTag(file, "data");
    file.write32(0);
}

void WavWriter::writeCswHeader()
{
    for (int i = 0; i < cswSignatureSize; ++i)
        file.write8(static_cast<uint8_t>(cswSignature[i]));
    file.write8(1); // major version
    file.write8(1); // minor version
    file.write16(sampleRate);
    file.write8(rleCompression);
    // The first run is at the level the output had when recording was set up,
    // known now: the flags are right from the start.
    file.write8(initialLevel ? 1 : 0);
    for (int i = 0; i < cswReservedSize; ++i)
        file.write8(0);
}

void WavWriter::writeRun(int64_t length)
{
    if (length <= longestShortRun) {
        file.write8(static_cast<uint8_t>(length));
        return;
    }
    file.write8(0);
    file.write32(static_cast<uint32_t>(length));
}

void WavWriter::runStep()
{
    clock += static_cast<uint64_t>(period);
    bool level = core && core->getTapeOut();
    if (sampleCount == 0 && level == initialLevel)
        return; // the silence before the first change is dropped
    if (sampleCount >= maxSamples)
        return;
    ++sampleCount;
    if (!csw) {
        file.write8(level ? highSample : lowSample);
    } else if (level == runLevel) {
        ++runLength;
    } else {
        writeRun(runLength);
        runLevel = level;
        runLength = 1;
    }
    if (++samplesSinceFlush >= flushInterval) {
        samplesSinceFlush = 0;
        flush();
    }
}

void WavWriter::flush()
{
    int64_t end = file.getPos();
    if (csw) {
        file.seek(cswFlagsOffset);
        file.write8(initialLevel ? 1 : 0);
    } else {
        file.seek(wavRiffSizeOffset);
        file.write32(static_cast<uint32_t>(sampleCount + wavSizeBeforeData));
        file.seek(wavDataSizeOffset);
        file.write32(static_cast<uint32_t>(sampleCount));
    }
    file.seek(end);
}

void WavWriter::finish()
{
    if (csw)
        writeRun(runLength);
    flush();
    file.close();
    fileOpen = false;
}

std::string WavWriter::getPropertyValue(const std::string& propertyName)
{
    if (propertyName == "currentFile")
        return fileOpen ? fileName : std::string();
    return ActiveDevice::getPropertyValue(propertyName);
}
