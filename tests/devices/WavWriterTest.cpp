// The tape recorder on a machine whose core's tape output the test sets
// before each sample: the headers byte for byte, the dropped lead-in, the CSW
// runs, the header kept valid while recording, the sample period, and round
// trips through the tape player in both formats from both starting levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/ActiveDevice.h"
#include "core/ObjectFactory.h"
#include "core/Platform.h"
#include "core/PlatformCore.h"
#include "core/ScratchDir.h"
#include "devices/WavReader.h"
#include "devices/WavWriter.h"
#include "support/TestEmulation.h"
#include "TapeFiles.h"

using namespace tapefiles;

namespace {

constexpr int64_t masterHz = 441000; // a sample every ten master ticks
constexpr uint64_t period = 10;

class TapeTestCore : public PlatformCore {};

class WavWriterTest : public testing::Test {
protected:
    void SetUp() override
    {
        ObjectFactory::instance().registerClass("TapeTestCore", createWithoutParams<TapeTestCore>);
        scratch.write("m.conf", "TapeTestCore core\n");
        machine = std::make_unique<Platform>(scratch.file("m.conf"), "m");
        core = machine->getCore();
        ASSERT_NE(core, nullptr);
    }

    // The writer's steps, each with the tape output at the next level.
    void step(WavWriter& writer, const std::vector<int>& levels)
    {
        for (int level : levels) {
            core->setTapeOut(level != 0);
            writer.runStep();
        }
    }

    // Records levels, one a sample, from a tape output that was initialLevel
    // when the writer was made; answers the finished file.
    Bytes record(bool csw, bool initialLevel, const std::vector<int>& levels)
    {
        core->setTapeOut(initialLevel);
        std::string name = scratch.file(csw ? "rec.csw" : "rec.wav");
        auto writer = std::make_unique<WavWriter>(machine.get(), name, csw);
        EXPECT_EQ(writer->getPropertyValue("currentFile"), name);
        step(*writer, levels);
        writer.reset();
        return readFile(name);
    }

    ScratchDir scratch;
    TestEmulation emulation{masterHz};
    std::unique_ptr<Platform> machine;
    PlatformCore* core = nullptr;
};

Bytes wavHeader(uint32_t samples)
{
    Bytes b = {'R', 'I', 'F', 'F'};
    put32(b, 36 + samples);
    putText(b, "WAVEfmt ");
    b = b + Bytes{16, 0, 0, 0, 1, 0, 1, 0, 0x44, 0xAC, 0, 0, 0x44, 0xAC, 0, 0, 1, 0, 8, 0};
    putText(b, "data");
    put32(b, samples);
    return b;
}

Bytes cswHeader(uint8_t flags)
{
    Bytes b;
    putText(b, "Compressed Square Wave");
    return b + Bytes{0x1A, 1, 1, 0x44, 0xAC, 1, flags, 0, 0, 0};
}

TEST_F(WavWriterTest, AnUnchangingOutputLeavesJustTheHeader)
{
    EXPECT_EQ(record(false, true, std::vector<int>(500, 1)), wavHeader(0));
    EXPECT_EQ(record(true, false, std::vector<int>(500, 0)), cswHeader(0) + Bytes{1});
    EXPECT_EQ(record(true, true, std::vector<int>(500, 1)), cswHeader(1) + Bytes{1});
}

TEST_F(WavWriterTest, RecordingStartsAtTheFirstChange)
{
    // Low for 7 samples (dropped), high for 300, low for 5.
    std::vector<int> levels(7, 0);
    levels.insert(levels.end(), 300, 1);
    levels.insert(levels.end(), 5, 0);

    Bytes samples(300, WavWriter::highSample);
    samples.insert(samples.end(), 5, WavWriter::lowSample);
    EXPECT_EQ(record(false, false, levels), wavHeader(305) + samples);

    // A run of one at the level before, then 300 (0 and 4 bytes), then 5.
    EXPECT_EQ(record(true, false, levels), cswHeader(0) + Bytes({1, 0x00, 0x2C, 0x01, 0x00, 0x00, 5}));

    // From high, the first change to low: the first run is high.
    std::vector<int> fromHigh = {1, 1, 0, 0, 0, 1};
    EXPECT_EQ(record(true, true, fromHigh), cswHeader(1) + Bytes({1, 3, 1}));
    EXPECT_EQ(record(false, true, fromHigh),
              wavHeader(4) + Bytes({WavWriter::lowSample, WavWriter::lowSample, WavWriter::lowSample, WavWriter::highSample}));
}

TEST_F(WavWriterTest, RecordingsPlayBackSampleBySample)
{
    // A tape signal of irregular pulses, from both starting levels.
    std::vector<int> pattern;
    for (int i = 0; i < 3000; ++i)
        pattern.push_back((i / (3 + i % 5)) % 2);
    for (bool csw : {false, true}) {
        for (bool initialLevel : {false, true}) {
            std::vector<int> levels = pattern;
            if (initialLevel)
                for (int& level : levels)
                    level = !level;
            // The lead-in before the first change is not recorded.
            size_t first = 0;
            while (first < levels.size() && levels[first] == int(initialLevel))
                ++first;
            std::vector<int> expected(levels.begin() + static_cast<long>(first), levels.end());
            if (csw)
                expected.insert(expected.begin(), int(initialLevel));
            // The last sample of a CSW file's last run ends playback; a WAV
            // file plays one more.
            if (csw)
                expected.pop_back();

            Bytes file = record(csw, initialLevel, levels);
            WavReader& reader = *emulation->getWavReader();
            std::string name = scratch.file(csw ? "rec.csw" : "rec.wav");
            uint64_t start = emulation->getCurClock();
            ASSERT_TRUE(reader.openFile(name, nullptr)) << recordingHost().log();
            std::vector<int> played;
            for (size_t k = 0; k < expected.size(); ++k) {
                emulation->advanceCurClock(start + k * period);
                played.push_back(reader.getCurrentLevel());
            }
            EXPECT_EQ(played, expected) << (csw ? "CSW" : "WAV") << " from " << initialLevel;
            emulation->advanceCurClock(start + (expected.size() + 1) * period);
            reader.getCurrentLevel();
            EXPECT_FALSE(reader.isPlaying()) << (csw ? "CSW" : "WAV") << " from " << initialLevel;
        }
    }
}

TEST_F(WavWriterTest, HeaderDescribesTheRecordingWhileItGoesOn)
{
    // One and a half emulated seconds of a square wave, the writer still
    // recording: what a crash would leave behind. Below 44.1 kHz of master
    // clock a sample takes a tick and a second holds fewer of them.
    struct Case {
        int64_t masterHz;
        bool csw;
    };
    const Case cases[] = {{masterHz, false}, {masterHz, true}, {22050, false}, {22050, true}};
    for (const Case& c : cases) {
        emulation->setFrequency(c.masterHz);
        const int samplesPerSecond = static_cast<int>(std::min<int64_t>(WavWriter::sampleRate, c.masterHz));
        const uint32_t flushed = static_cast<uint32_t>(samplesPerSecond);
        std::vector<int> levels;
        for (int i = 0; i < samplesPerSecond * 3 / 2; ++i)
            levels.push_back((i / 4) % 2);
        core->setTapeOut(false);
        std::string name = scratch.file(c.csw ? "live.csw" : "live.wav");
        WavWriter writer(machine.get(), name, c.csw);
        step(writer, levels);

        Bytes file = readFile(name);
        if (c.csw) {
            ASSERT_GE(file.size(), 32u + flushed / 4) << c.masterHz;
            EXPECT_EQ(Bytes(file.begin(), file.begin() + 32), cswHeader(0));
        } else {
            ASSERT_GE(file.size(), 44u + flushed) << c.masterHz;
            uint32_t dataSize = le32(file, 40);
            EXPECT_EQ(le32(file, 4), 36 + dataSize);
            EXPECT_GE(dataSize, flushed) << c.masterHz << ": flushed every emulated second";
            EXPECT_LE(dataSize, file.size() - 44);
        }
        WavReader& reader = *emulation->getWavReader();
        ASSERT_TRUE(reader.openFile(name, nullptr)) << recordingHost().log();
        uint64_t start = emulation->getCurClock();
        emulation->advanceCurClock(start + static_cast<uint64_t>((flushed - 100) * c.masterHz / WavWriter::sampleRate));
        reader.getCurrentLevel();
        EXPECT_TRUE(reader.isPlaying()) << c.masterHz << (c.csw ? " CSW" : " WAV") << ": the first second plays";
        reader.openOrStop();
    }
}

TEST_F(WavWriterTest, ASampleLastsTheTruncatedPeriodAndAtLeastATick)
{
    struct Case {
        int64_t masterHz;
        int period;
    };
    const Case cases[] = {{441000, 10}, {16000000, 362}, {44100, 1}, {22050, 1}};
    for (const Case& c : cases) {
        emulation->setFrequency(c.masterHz);
        WavWriter writer(machine.get(), scratch.file("p.wav"), false);
        EXPECT_EQ(writer.getPeriod(), c.period) << c.masterHz;
        uint64_t before = writer.clock;
        emulation->runTicks(1000); // past what the last case's run overshot
        EXPECT_GT(writer.clock, before) << c.masterHz;
        EXPECT_EQ((writer.clock - before) % static_cast<uint64_t>(c.period), 0u) << c.masterHz;
    }
}

TEST_F(WavWriterTest, AFileThatCannotBeCreatedRecordsNothing)
{
    std::string name = scratch.file("no/such/dir/rec.wav");
    {
        WavWriter writer(machine.get(), name, false);
        EXPECT_FALSE(writer.isFileOpen());
        EXPECT_EQ(writer.getPropertyValue("currentFile"), "");
        EXPECT_EQ(writer.getPropertyValue("name"), "wavWriter");
        core->setTapeOut(true);
        emulation->runTicks(1000);
    }
    EXPECT_FALSE(std::filesystem::exists(name));
}

} // namespace
