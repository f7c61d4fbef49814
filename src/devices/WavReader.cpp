#include "devices/WavReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Emulation.h"
#include "core/LogStream.h"
#include "core/PropertyParsers.h"
#include "devices/TapeRedirector.h"
#include "devices/WavSoundSource.h"
#include "host/Pal.h"

namespace {

const char* const channelWords[] = {"left", "right", "mix"};

const char* const invalidFileSize = "Invalid file size:";
const char* const invalidWav = "Invalid WAV file format:";
const char* const notWave = "Not WAVE file:";
const char* const notPcm = "Not PCM WAV file:";
const char* const unsupportedWav = "Invalid WAV file format, should be mono or stereo and 8 or 16 bit:";
const char* const invalidCsw = "Invalid file format:";
const char* const notCsw1 = "Only CSW-1 supported for now:";
const char* const notRle = "Only RLE CSW compression supported for now:";

constexpr int riffHeaderSize = 8;  // "RIFF" and its size
constexpr int chunkHeaderSize = 8; // id and size
constexpr int minChunkBeforeFmt = 16;
constexpr int fmtFieldsSize = 16;  // format .. bits per sample
constexpr int pcmFormat = 1;

constexpr int cswHeaderSize = 32;
constexpr char cswSignature[] = "Compressed Square Wave\x1A"; // 23 bytes with the 0x1A
constexpr int cswSignatureSize = 23;
constexpr int cswMajorVersion = 1;
constexpr int cswRle = 1;
constexpr uint8_t cswFirstRunHigh = 0x01;
constexpr int cswReservedSize = 3;

// 8-bit units: a sample must pass this to switch the level.
constexpr int hysteresis = 2;

bool readTag(PalFile& file, const char* tag)
{
    char id[4];
    for (char& c : id)
        c = static_cast<char>(file.read8());
    return std::memcmp(id, tag, 4) == 0;
}

std::string minutesAndSeconds(int64_t samples, int rate)
{
    int64_t seconds = samples / rate;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02d", static_cast<long long>(seconds / 60), static_cast<int>(seconds % 60));
    return text;
}

} // namespace

WavReader::WavReader() : soundSource(std::make_unique<WavSoundSource>(this)) {}

WavReader::~WavReader()
{
    // The source's last samples are taken while the reader can still answer.
    soundSource.reset();
}

bool WavReader::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    const PropertyValue& value = values[0];
    if (propertyName == "channel") {
        int word = parseEnum(value, channelWords);
        if (word < 0)
            return false;
        channel = word;
        return true;
    }
    if (propertyName == "speedUpFactor") {
        int64_t factor = value.isInt() ? value.asInt() : 0;
        if (factor < 0 || factor > maxSpeedUpFactor)
            return false;
        speedUpFactor = factor == 0 ? 1 : static_cast<int>(factor);
        if (playing)
            theEmulation->setSpeedFactor(speedUpFactor);
        return true;
    }
    return false;
}

std::string WavReader::getPropertyValue(const std::string& propertyName)
{
    if (propertyName == "channel")
        return channelWords[channel];
    if (propertyName == "speedUpFactor")
        return std::to_string(speedUpFactor);
    if (propertyName == "currentFile")
        return playing ? fileName : std::string();
    if (propertyName == "position")
        return playing ? formatPosition() : std::string();
    return EmuObject::getPropertyValue(propertyName);
}

std::string WavReader::formatPosition() const
{
    std::string text = minutesAndSeconds(currentSample, sampleRate);
    if (!isCsw)
        text += "/" + minutesAndSeconds(sampleCount, sampleRate);
    return text;
}

// --- Opening and stopping ---------------------------------------------------------

bool WavReader::openFile(const std::string& name, TapeRedirector* newOwner)
{
    if (playing)
        stop();
    fileName = name;
    if (!file.open(name, "r")) {
        logStream << "Can't open file " << name << "\n";
        return false;
    }
    if (const char* message = readHeader()) {
        file.close();
        logStream << message << " " << name << "\n";
        return false;
    }
    soundSource->levelAboutToChange();
    elapsedLimit64 = UINT64_MAX / static_cast<uint64_t>(sampleRate);
    owner = newOwner;
    currentSample = 0;
    playing = true;
    notEnded = true;
    startTime = theEmulation->getCurClock();
    nextSample();
    theEmulation->setSpeedFactor(speedUpFactor);
    return true;
}

bool WavReader::openOrStop()
{
    if (playing) {
        stop();
        return false;
    }
    std::string name = palFileDialog("Open wave file", "Wav and csw files|*.wav;*.WAV;*.csw;*.CSW", false, nullptr);
    theEmulation->raiseActiveWindow();
    if (name.empty())
        return true;
    return openFile(name, nullptr);
}

void WavReader::stop()
{
    soundSource->levelAboutToChange();
    playing = false;
    file.close();
    owner = nullptr;
    theEmulation->setSpeedFactor(1);
}

void WavReader::stopAtEnd()
{
    TapeRedirector* told = owner;
    stop();
    // Its cancelled state ends with the tape: the hooks may open files again.
    // A redirector that went away while the tape played has been forgotten.
    if (told)
        told->closeFile();
}

void WavReader::forgetOwner(TapeRedirector* redirector)
{
    if (owner == redirector)
        owner = nullptr;
}

// --- Headers ----------------------------------------------------------------------

const char* WavReader::readHeader()
{
    fileSize = file.getSize();
    if (fileSize < riffHeaderSize)
        return invalidFileSize;
    if (!readTag(file, "RIFF")) {
        file.seek(0);
        return readCswHeader(fileSize);
    }
    return readWavHeader(fileSize);
}

const char* WavReader::readWavHeader(int64_t size)
{
    int64_t riffSize = file.read32();
    if (riffSize > size - riffHeaderSize)
        return invalidWav;
    if (!readTag(file, "WAVE"))
        return notWave;

    // Every chunk up to "fmt " must hold at least the 16 bytes of a format.
    int64_t remaining = riffSize - 4;
    for (;;) {
        if (remaining < chunkHeaderSize)
            return invalidWav;
        bool isFmt = readTag(file, "fmt ");
        int64_t chunkSize = file.read32();
        remaining -= chunkHeaderSize;
        if (chunkSize < minChunkBeforeFmt || chunkSize > remaining)
            return invalidWav;
        remaining -= chunkSize;
        if (isFmt) {
            if (file.read16() != pcmFormat)
                return notPcm;
            channels = file.read16();
            uint32_t rate = file.read32();
            file.read32(); // byte rate
            file.read16(); // block align
            bytesPerSample = file.read16() / 8;
            if (channels < 1 || channels > 2 || bytesPerSample < 1 || bytesPerSample > 2)
                return unsupportedWav;
            // The rate is a multiplier of the playback time: 0 would never
            // advance and one past the int range would not fit.
            if (rate == 0 || rate > INT32_MAX)
                return invalidWav;
            sampleRate = static_cast<int>(rate);
            file.skip(chunkSize - fmtFieldsSize);
            break;
        }
        file.skip(chunkSize);
    }

    for (;;) {
        if (remaining < chunkHeaderSize)
            return invalidWav;
        bool isData = readTag(file, "data");
        int64_t chunkSize = file.read32();
        remaining -= chunkHeaderSize;
        if (chunkSize > remaining)
            return invalidWav;
        if (isData) {
            sampleCount = chunkSize / (bytesPerSample * channels);
            break;
        }
        remaining -= chunkSize;
        file.skip(chunkSize);
    }
    // A new tape starts from low, whatever the last one ended on.
    level = false;
    isCsw = false;
    return nullptr;
}

const char* WavReader::readCswHeader(int64_t size)
{
    if (size < cswHeaderSize)
        return invalidFileSize;
    for (int i = 0; i < cswSignatureSize; ++i)
        if (file.read8() != static_cast<uint8_t>(cswSignature[i]))
            return invalidCsw;
    if (file.read8() != cswMajorVersion)
        return notCsw1;
    int minorVersion = file.read8();
    int rate = file.read16();
    if (file.read8() != cswRle)
        return notRle;
    uint8_t flags = file.read8();
    file.skip(cswReservedSize);
    // A rate of 0 would hold the first level for ever, the emulation sped up.
    if (rate == 0)
        return invalidCsw;
    sampleRate = rate;
    // Each run inverts the level as it starts, so the level before the first
    // run is the opposite of the first run's. Version 1.0 has no flags: its
    // first run plays low.
    bool firstRunHigh = minorVersion != 0 && (flags & cswFirstRunHigh) != 0;
    level = !firstRunHigh;
    cswRunLeft = 0;
    filePos = cswHeaderSize;
    isCsw = true;
    return nullptr;
}

// --- Samples ----------------------------------------------------------------------

void WavReader::nextSample()
{
    if (isCsw)
        nextCswSample();
    else
        nextWavSample();
}

int WavReader::readWavValue()
{
    if (bytesPerSample == 1)
        return static_cast<int>(file.read8()) - 128;
    return static_cast<int16_t>(file.read16());
}

void WavReader::nextWavSample()
{
    int s = readWavValue();
    if (channels == 2) {
        if (channel == CHANNEL_LEFT)
            file.skip(bytesPerSample);
        else if (channel == CHANNEL_RIGHT)
            s = readWavValue();
        else
            s += readWavValue();
    }
    // Onto the 8-bit scale; both divisions truncate toward zero.
    if (bytesPerSample == 2)
        s /= 256;
    if (channels == 2 && channel == CHANNEL_MIX)
        s /= 2;
    level = level ? s > -hysteresis : s > hysteresis;
    // Counted before the caller moves on: the end shows one sample late.
    if (currentSample >= sampleCount)
        notEnded = false;
}

void WavReader::nextCswSample()
{
    if (cswRunLeft == 0) {
        int64_t run = file.read8();
        filePos += 1;
        if (run == 0) {
            run = file.read32();
            filePos += 4;
        }
        // A run of no samples (or one past the int range, which no recording
        // has) would never end: taken as the end of the data.
        if (run == 0 || run > INT32_MAX) {
            notEnded = false;
            return;
        }
        cswRunLeft = run;
        level = !level;
    }
    --cswRunLeft;
    if (cswRunLeft == 0 && filePos >= fileSize)
        notEnded = false;
}

int64_t WavReader::samplesBy(uint64_t elapsed, int64_t frequency) const
{
    const uint64_t rate = static_cast<uint64_t>(sampleRate);
    const uint64_t hz = static_cast<uint64_t>(frequency);
    // 64 bits hold the product for hours of tape; past that, 128.
    if (elapsed <= elapsedLimit64)
        return static_cast<int64_t>(elapsed * rate / hz);
    return static_cast<int64_t>(static_cast<unsigned __int128>(elapsed) * rate / hz);
}

bool WavReader::getCurrentLevel()
{
    if (!playing)
        return false;
    const int64_t frequency = theEmulation->getFrequency();
    const uint64_t now = theEmulation->getCurClock();
    if (frequency <= 0 || now < startTime)
        return level;
    const int64_t target = samplesBy(now - startTime, frequency);
    if (currentSample >= target)
        return level;
    // What the mixer has not yet taken heard the tape as it stands. Its
    // samples ask for the level at their own, earlier, times: they may move
    // the tape on, or even to its end.
    soundSource->levelAboutToChange();
    if (!playing)
        return false;
    if (currentSample >= target)
        return level;
    if (!notEnded) {
        stopAtEnd();
        return false;
    }
    while (currentSample < target) {
        if (isCsw && cswRunLeft > 1) {
            // Within a run the level holds: its samples are passed over at once.
            int64_t skipped = std::min(target - currentSample, cswRunLeft - 1);
            cswRunLeft -= skipped;
            currentSample += skipped;
            continue;
        }
        nextSample();
        ++currentSample;
        if (!notEnded) {
            stopAtEnd();
            return false;
        }
    }
    return level;
}
