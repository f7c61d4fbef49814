// The tape player on small crafted WAV and CSW files: what each malformed
// header is told, how samples become the one-bit level, when the data ends,
// the position, the speed-up, the open-tape command and what the user hears.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/ActiveDevice.h"
#include "core/EmuCommand.h"
#include "core/ScratchDir.h"
#include "devices/WavReader.h"
#include "devices/WavSoundSource.h"
#include "host/SoundSource.h"
#include "support/QueuedSamples.h"
#include "support/TestEmulation.h"
#include "TapeFiles.h"

using namespace tapefiles;

namespace {

constexpr int64_t masterHz = 441000; // ten master ticks a sample at 44100 Hz
// Lies outside the levels 0 and 1, so a list of expected levels can also say where playback ended.
constexpr int stopped = -1;

// The file image is taken by value, so the caller's good one stays intact for the next case. The
// offset has to lie inside it.
Bytes withByte(Bytes bytes, size_t at, uint8_t value)
{
    bytes[at] = value;
    return bytes;
}

Bytes withLe32(Bytes bytes, size_t at, uint32_t value)
{
    // Grown first so that the compiler sees every byte written lies inside.
    if (bytes.size() < at + 4)
        bytes.resize(at + 4);
    // Lowest byte first: 36 becomes 24 00 00 00 in hex.
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    return bytes;
}

// The tests move the clock by hand and then ask for the level. The reader refers into the
// emulation, so it has to be declared after it.
class WavReaderTest : public testing::Test {
protected:
    ScratchDir scratch;
    TestEmulation emulation{masterHz};
    WavReader& reader = *emulation->getWavReader();
    // The clock when the current file was opened; levelAt() counts its samples from here. A test
    // that calls reader.openFile() directly and then uses levelAt() must set it itself.
    uint64_t openedAt = 0;
    // Has to match the rate in the header of the file being played, since levelAt() turns sample
    // numbers into ticks with it.
    int rate = 44100;

    // Rewrites the file under the same name each time and opens it without a redirector to notify
    // at the end. The result is that of openFile(), so a refused header shows as false.
    bool play(const Bytes& bytes, const std::string& name = "tape.wav")
    {
        writeFile(scratch.file(name), bytes);
        openedAt = emulation->getCurClock();
        return reader.openFile(scratch.file(name), nullptr);
    }

    // The level at sample k of the file, or stopped once playback has ended.
    int levelAt(int64_t k)
    {
        // The first master tick at which k samples have passed.
        emulation->advanceCurClock(openedAt + static_cast<uint64_t>((k * masterHz + rate - 1) / rate));
        // The level has to be asked for before isPlaying(): this call decodes up to the present
        // and may be the one that finds the end.
        bool level = reader.getCurrentLevel();
        return reader.isPlaying() ? int(level) : stopped;
    }

    std::vector<int> levels(int64_t count)
    {
        std::vector<int> out;
        for (int64_t k = 0; k < count; ++k)
            out.push_back(levelAt(k));
        return out;
    }
};

TEST_F(WavReaderTest, EachMalformedFileLogsItsMessageAndLeavesTheReaderIdle)
{
    const Format mono8;
    const Bytes data = chunk("data", {200, 50, 200});
    const Bytes good = riff(fmtChunk(mono8) + data);
    const Bytes fmt = fmtChunk(mono8);
    // The content without the eight bytes of id and size, so that a case below can wrap it in a
    // chunk header that claims 1000 bytes.
    const Bytes fmtContent(fmt.begin() + 8, fmt.end());
    const Bytes goodCsw = csw({}, {3, 4});

    struct Case {
        const char* what;
        Bytes file;
        const char* message;
    };
    // Most cases spoil a single thing in an otherwise good image. A correct RIFF size is the file
    // size less 8, so less 7 claims one byte too many; the short CSW has 31 bytes, one fewer than
    // its header needs.
    const Case cases[] = {
        {"four bytes", {'R', 'I', 'F', 'F'}, "Invalid file size:"},
        {"RIFF size past the file", withLe32(good, 4, static_cast<uint32_t>(good.size() - 7)), "Invalid WAV file format:"},
        {"no WAVE", withByte(good, 11, 'X'), "Not WAVE file:"},
        {"four-byte LIST before fmt", riff(chunk("LIST", {1, 2, 3, 4}) + fmtChunk(mono8) + data), "Invalid WAV file format:"},
        {"chunk longer than the body", riff(chunk("fmt ", fmtContent, 1000) + data), "Invalid WAV file format:"},
        {"body ends before fmt", riff(chunk("junk", Bytes(16))), "Invalid WAV file format:"},
        {"empty body", riff({}), "Invalid WAV file format:"},
        {"not PCM", riff(fmtChunk({3, 1, 44100, 8}) + data), "Not PCM WAV file:"},
        {"three channels", riff(fmtChunk({1, 3, 44100, 8}) + data),
         "Invalid WAV file format, should be mono or stereo and 8 or 16 bit:"},
        {"24 bits", riff(fmtChunk({1, 1, 44100, 24}) + data),
         "Invalid WAV file format, should be mono or stereo and 8 or 16 bit:"},
        {"4 bits", riff(fmtChunk({1, 1, 44100, 4}) + data),
         "Invalid WAV file format, should be mono or stereo and 8 or 16 bit:"},
        {"sample rate 0", riff(fmtChunk({1, 1, 0, 8}) + data), "Invalid WAV file format:"},
        {"sample rate 2^31", riff(fmtChunk({1, 1, 0x80000000u, 8}) + data), "Invalid WAV file format:"},
        {"no data chunk", riff(fmtChunk(mono8) + chunk("LIST", {1, 2, 3, 4})), "Invalid WAV file format:"},
        {"data longer than the body", riff(fmtChunk(mono8) + chunk("data", {1, 2}, 100)), "Invalid WAV file format:"},
        {"short CSW", Bytes(goodCsw.begin(), goodCsw.begin() + 31), "Invalid file size:"},
        {"CSW signature", withByte(goodCsw, 0, 'c'), "Invalid file format:"},
        {"CSW without 0x1A", withByte(goodCsw, 22, 0x1B), "Invalid file format:"},
        {"CSW version 2", csw({2, 0}, {3}), "Only CSW-1 supported for now:"},
        {"CSW compression 2", csw({1, 1, 44100, 2}, {3}), "Only RLE CSW compression supported for now:"},
        {"CSW rate 0", csw({1, 1, 0}, {3}), "Invalid file format:"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(play(good)) << "a good file plays first";
        // Set while the good file plays, so it takes effect at once. The factor being back at 1
        // afterwards proves that opening the bad file stopped the good one, although the open
        // itself failed.
        reader.setProperty("speedUpFactor", PropertyValueList("3"));
        ASSERT_EQ(emulation->getSpeedFactor(), 3);
        recordingHost().clear();
        // The CSW images get this .wav name too and are still answered with the CSW messages: the
        // contents decide the format, not the extension.
        std::string name = scratch.file("bad.wav");
        writeFile(name, c.file);
        EXPECT_FALSE(reader.openFile(name, nullptr)) << c.what;
        // The whole log is compared, so a second message for the same file would fail the case.
        EXPECT_EQ(recordingHost().log(), std::string(c.message) + " " + name + "\n") << c.what;
        EXPECT_FALSE(reader.isPlaying()) << c.what;
        EXPECT_FALSE(reader.getCurrentLevel()) << c.what;
        EXPECT_EQ(reader.getPropertyValue("currentFile"), "") << c.what;
        EXPECT_EQ(emulation->getSpeedFactor(), 1) << c.what << ": the file that played was stopped";
    }

    recordingHost().clear();
    std::string missing = scratch.file("missing.wav");
    EXPECT_FALSE(reader.openFile(missing, nullptr));
    EXPECT_EQ(recordingHost().log(), "Can't open file " + missing + "\n");
}

TEST_F(WavReaderTest, SamplesAreScaledToEightBitsAndSwitchWithHysteresis)
{
    struct Case {
        const char* what;
        Format format;
        const char* channel;
        Bytes samples;
        std::vector<int> expected; // the level after each frame
    };
    // A scaled value of 3 or more switches high, -2 or less switches low, and what lies between
    // keeps the level. In the 8-bit mono row 130, 129 and 127 are 2, 1 and -1 and stay high after
    // 131; 126 is -2 and goes low. A mono file ignores the channel setting.
    const Case cases[] = {
        // 511 / 256 = 1 and 767 / 256 = 2 stay low; 768 / 256 = 3 goes high;
        // -511 / 256 = -1 stays high; -767 / 256 = -2 goes low.
        {"16-bit mono", {1, 1, 44100, 16}, "left", samples16({511, 767, 768, -511, -767, 767, 768}), {0, 0, 1, 1, 0, 0, 1}},
        {"8-bit mono", {1, 1, 44100, 8}, "left", {131, 130, 129, 127, 126, 125, 131}, {1, 1, 1, 1, 0, 0, 1}},
        {"8-bit mono, right asked", {1, 1, 44100, 8}, "right", {131, 125, 131}, {1, 0, 1}},
        // (130 - 128 + 126 - 128) / 2 = 0; (3 + 3) / 2 = 3; (2 - 4) / 2 = -1; (-2 - 3) / 2 = -2.
        {"8-bit stereo mix", {1, 2, 44100, 8}, "mix", {130, 126, 131, 131, 130, 124, 126, 125}, {0, 1, 1, 0}},
        {"8-bit stereo left", {1, 2, 44100, 8}, "left", {200, 0, 0, 200, 200, 0}, {1, 0, 1}},
        {"8-bit stereo right", {1, 2, 44100, 8}, "right", {200, 0, 0, 200, 200, 0}, {0, 1, 0}},
        // (1024 + 0) / 256 / 2 = 2; (1024 + 512) / 256 / 2 = 3; (767 + 0) / 256 / 2 = 1.
        {"16-bit stereo mix", {1, 2, 44100, 16}, "mix", samples16({1024, 0, 1024, 512, 767, 0, -1024, -511}), {0, 1, 1, 0}},
        {"16-bit stereo right", {1, 2, 44100, 16}, "right", samples16({-30000, 30000, 30000, -30000}), {1, 0}},
        {"12 bits read as bytes", {1, 1, 44100, 12}, "left", {200, 0, 200}, {1, 0, 1}},
    };
    for (const Case& c : cases) {
        // The setting stays with the reader from row to row, so each row sets its own before its
        // file is opened.
        ASSERT_TRUE(reader.setProperty("channel", PropertyValueList(c.channel)));
        ASSERT_TRUE(play(wav(c.format, c.samples))) << c.what << recordingHost().log();
        EXPECT_EQ(levels(static_cast<int64_t>(c.expected.size())), c.expected) << c.what;
    }
}

TEST_F(WavReaderTest, EverySampleLastsItsPeriodAndTheEndComesOneSampleLate)
{
    // A factor set while the reader is idle is only stored; it reaches the emulation when a file
    // starts and is taken back to 1 when playback ends.
    ASSERT_TRUE(reader.setProperty("speedUpFactor", PropertyValueList("4")));
    EXPECT_EQ(emulation->getSpeedFactor(), 1) << "nothing plays yet";
    ASSERT_TRUE(play(wav({}, {200, 0, 200, 200, 0})));
    EXPECT_EQ(emulation->getSpeedFactor(), 4);
    EXPECT_EQ(reader.getPropertyValue("currentFile"), scratch.file("tape.wav"));

    // Within a sample the level holds; one master tick before the next it
    // still shows the last.
    EXPECT_EQ(levelAt(0), 1);
    // A sample lasts 441000 / 44100 = 10 ticks, so tick 9 still belongs to sample 0.
    emulation->advanceCurClock(openedAt + 9);
    EXPECT_TRUE(reader.getCurrentLevel());
    EXPECT_EQ(levels(5), (std::vector<int>{1, 0, 1, 1, 0}));
    // Past the data one more sample is read (the end of the file: low), and
    // only the one after that ends playback.
    EXPECT_EQ(levelAt(5), 0);
    // Five samples of data: sample 5 is the extra low one, and sample 6, at tick 60, finds
    // playback over.
    EXPECT_EQ(levelAt(6), stopped);
    EXPECT_FALSE(reader.getCurrentLevel());
    EXPECT_EQ(emulation->getSpeedFactor(), 1);
    EXPECT_EQ(reader.getPropertyValue("currentFile"), "");
    EXPECT_EQ(reader.getPropertyValue("position"), "");

    // A long gap decodes everything in between at once, the end included.
    ASSERT_TRUE(play(wav({}, {200, 0, 200, 200, 131})));
    EXPECT_EQ(levelAt(4), 1);
    // The file before it is still playing here; opening another simply replaces it. Its three
    // samples are long over at sample 100.
    ASSERT_TRUE(play(wav({}, {200, 0, 200})));
    EXPECT_EQ(levelAt(100), stopped);
}

TEST_F(WavReaderTest, PositionShowsElapsedAndLengthInMinutesAndSeconds)
{
    // 8,820,000 samples of silence at 44100 Hz: 3:20. The data is left sparse.
    std::string name = scratch.file("long.wav");
    {
        Bytes header = wav({}, {});
        const uint32_t count = 8820000;
        // The RIFF size covers the remaining 36 header bytes and the data, the field at offset 40
        // the data alone. Both must agree with the real length of the file, or the reader would
        // refuse it.
        header = withLe32(header, 4, 36 + count);
        header = withLe32(header, 40, count);
        std::ofstream out(name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
        // Goes to the last data byte and writes just that one. The file gets its full length of 44
        // + 8,820,000 bytes while the gap, which reads as zeros, need not be written.
        out.seekp(static_cast<std::streamoff>(header.size() + count - 1));
        out.put(static_cast<char>(128));
    }
    // play() is not used for this file, so the start time for levelAt() is noted here.
    openedAt = emulation->getCurClock();
    ASSERT_TRUE(reader.openFile(name, nullptr)) << recordingHost().log();
    EXPECT_EQ(reader.getPropertyValue("position"), "0:00/3:20");
    // Sample 2,645,999, the last one of second 59: the elapsed time is rounded down and not up to
    // 1:00.
    levelAt(59 * 44100 + 44099);
    EXPECT_EQ(reader.getPropertyValue("position"), "0:59/3:20");
    // 2,866,500 / 44100 = 65 seconds, so this checks the carry into minutes and the leading zero
    // of the seconds.
    levelAt(2866500);
    EXPECT_EQ(reader.getPropertyValue("position"), "1:05/3:20");

    // A CSW file has no length to show.
    ASSERT_TRUE(play(csw({}, {0, 0x50, 0xC3, 0, 0, 1}), "tape.csw")); // 50000 samples, then 1
    // The zero byte announces a four-byte run length, 0xC350 = 50000, so sample 44100 lies within
    // the first run and exactly one second has passed.
    levelAt(44100);
    EXPECT_EQ(reader.getPropertyValue("position"), "0:01");
}

TEST_F(WavReaderTest, CswRunsInvertTheLevelFromTheFlagsOfVersionOneOne)
{
    // Samples 0 to 2, 3 to 4 and 5 to 8. The level inverts between runs, so the third is back at
    // the starting level.
    const Bytes runs = {3, 2, 4};
    // Reserved bytes of 0xFF show that the runs start at offset 32 whatever they hold.
    ASSERT_TRUE(play(csw({1, 1, 44100, 1, 0x01, 0xFF}, runs), "tape.csw"));
    // The last sample of the last run ends playback.
    EXPECT_EQ(levels(9), (std::vector<int>{1, 1, 1, 0, 0, 1, 1, 1, stopped}));

    // Bit 0 of the flags gives the level of the first run; cleared, the same runs come out
    // inverted.
    ASSERT_TRUE(play(csw({1, 1, 44100, 1, 0x00}, runs), "tape.csw"));
    EXPECT_EQ(levels(9), (std::vector<int>{0, 0, 0, 1, 1, 0, 0, 0, stopped}));

    // Version 1.0 has no flags: its first run plays low.
    ASSERT_TRUE(play(csw({1, 0, 44100, 1, 0x01}, runs), "tape.csw"));
    EXPECT_EQ(levels(9), (std::vector<int>{0, 0, 0, 1, 1, 0, 0, 0, stopped}));

    // 0 and 00 00 01 00: one run of 65536 samples.
    ASSERT_TRUE(play(csw({1, 1, 44100, 1, 0x01}, {0, 0x00, 0x00, 0x01, 0x00, 2}), "tape.csw"));
    // The long run covers samples 0 to 65535. The run of 2 starts low at 65536, and its second
    // sample, 65537, is the last of the file and so ends playback.
    EXPECT_EQ(levelAt(1000), 1);
    EXPECT_EQ(levelAt(65535), 1);
    EXPECT_EQ(levelAt(65536), 0);
    EXPECT_EQ(levelAt(65537), stopped);

    // The file's own rate sets the sample period.
    rate = 1000;
    // At 1000 Hz a sample lasts 441 ticks instead of 10, and the fixture's rate was changed to
    // match. The sixth sample is the last of the last run, hence stopped.
    ASSERT_TRUE(play(csw({1, 1, 1000, 1, 0x01}, {2, 2, 2}), "tape.csw"));
    EXPECT_EQ(levels(6), (std::vector<int>{1, 1, 0, 0, 1, stopped}));
}

TEST_F(WavReaderTest, BrokenCswRunsEndPlaybackAndTheSpeedUp)
{
    struct Case {
        const char* what;
        Bytes runs;
        int64_t endsAt; // the first sample at which playback has stopped
    };
    // Where a good run of 2 comes first, playback has to last exactly through samples 0 and 1 and
    // stop at sample 2 instead of playing the bad length. With no runs at all the file still opens
    // and sample 0 still counts as playing.
    const Case cases[] = {
        {"a zero-length run", {2, 0, 0, 0, 0, 0, 3}, 2},
        {"a run of 2^31 samples", {2, 0, 0x00, 0x00, 0x00, 0x80, 3}, 2},
        {"a run of 2^32 - 1 samples", {2, 0, 0xFF, 0xFF, 0xFF, 0xFF, 3}, 2},
        {"a long run cut short by the end of the file", {2, 0}, 2},
        {"no runs at all", {}, 1},
    };
    ASSERT_TRUE(reader.setProperty("speedUpFactor", PropertyValueList("8")));
    for (const Case& c : cases) {
        ASSERT_TRUE(play(csw({}, c.runs), "tape.csw")) << c.what;
        EXPECT_EQ(emulation->getSpeedFactor(), 8) << c.what;
        // Checked on both sides: still playing one sample earlier, stopped at endsAt, so an end
        // that comes too soon fails as well.
        EXPECT_NE(levelAt(c.endsAt - 1), stopped) << c.what;
        EXPECT_EQ(levelAt(c.endsAt), stopped) << c.what;
        EXPECT_EQ(emulation->getSpeedFactor(), 1) << c.what;
    }
}

TEST_F(WavReaderTest, PropertiesAreRangeCheckedAndReadBack)
{
    struct Case {
        const char* property;
        const char* value;
        bool accepted;
        const char* readBack;
    };
    // The rows build on each other, since a refused value must leave the one before it: "both"
    // leaves "mix" and 101 leaves 100. For the speed-up, "0" and text that is no number are
    // accepted and count as 1, while -1 is refused.
    const Case cases[] = {
        {"channel", "right", true, "right"},  {"channel", "mix", true, "mix"},
        {"channel", "both", false, "mix"},    {"channel", "left", true, "left"},
        {"speedUpFactor", "4", true, "4"},    {"speedUpFactor", "0", true, "1"},
        {"speedUpFactor", "8", true, "8"},    {"speedUpFactor", "fast", true, "1"},
        {"speedUpFactor", "-1", false, "1"},  {"speedUpFactor", "100", true, "100"},
        {"speedUpFactor", "101", false, "100"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reader.setProperty(c.property, PropertyValueList(c.value)), c.accepted) << c.property << " " << c.value;
        EXPECT_EQ(reader.getPropertyValue(c.property), c.readBack) << c.property << " " << c.value;
    }
    EXPECT_EQ(reader.getPropertyValue("name"), "wavReader");
    EXPECT_FALSE(reader.setProperty("volume", PropertyValueList("3")));

    // While a file plays a new factor takes effect at once.
    ASSERT_TRUE(reader.setProperty("speedUpFactor", PropertyValueList("2")));
    ASSERT_TRUE(play(wav({}, {200, 200})));
    EXPECT_EQ(emulation->getSpeedFactor(), 2);
    ASSERT_TRUE(reader.setProperty("speedUpFactor", PropertyValueList("4")));
    EXPECT_EQ(emulation->getSpeedFactor(), 4);
    // Two samples of data and the extra low one occupy samples 0 to 2, so 3 is the first at which
    // playback is over.
    EXPECT_EQ(levelAt(3), stopped);
    EXPECT_EQ(emulation->getSpeedFactor(), 1);
}

TEST_F(WavReaderTest, OpenTapeCommandStopsWhatPlaysOrAsksForAFile)
{
    const std::string dialog = "palFileDialog Open wave file Wav and csw files|*.wav;*.WAV;*.csw;*.CSW open";
    std::string name = scratch.file("tape.wav");
    writeFile(name, wav({}, Bytes(1000, 200)));
    recordingHost().clear();
    recordingHost().fileDialogAnswers = {name};
    emulation->handleCommand(nullptr, CMD_OPEN_TAPE);
    // The complete list of calls: one dialog and nothing else, neither a message nor a second
    // question.
    EXPECT_EQ(recordingHost().calls, (std::vector<std::string>{dialog}));
    EXPECT_TRUE(reader.isPlaying());
    EXPECT_EQ(reader.getPropertyValue("currentFile"), name);

    // Pressed again while it plays: stopped, no question asked.
    recordingHost().clear();
    emulation->handleCommand(nullptr, CMD_OPEN_TAPE);
    EXPECT_TRUE(recordingHost().calls.empty());
    EXPECT_FALSE(reader.isPlaying());

    // And again: the dialog, whose cancel leaves the reader idle.
    EXPECT_TRUE(reader.openOrStop());
    EXPECT_EQ(recordingHost().calls, (std::vector<std::string>{dialog}));
    EXPECT_FALSE(reader.isPlaying());

    // A file that fails is logged.
    recordingHost().clear();
    recordingHost().fileDialogAnswers = {scratch.file("none.csw")};
    EXPECT_FALSE(reader.openOrStop());
    EXPECT_EQ(recordingHost().log(), "Can't open file " + scratch.file("none.csw") + "\n");
}

// Reads the tape every 29 ticks, as a machine's port would.
class TapePort : public ActiveDevice {
public:
    explicit TapePort(WavReader& reader) : reader(reader) {}
    void runStep() override
    {
        reader.getCurrentLevel();
        // 29 and the 250 ticks of a tape sample share no factor, so the reads drift through all
        // positions within a sample. Each read moves the reader on, and the mixer must still hear
        // the earlier samples at their own times.
        clock += 29;
    }
    WavReader& reader;
};

// A source that lets the mixer take one sample per scheduler step.
class OneSampleSteps : public SoundSource {
public:
    int sampleValue() override { return 0; }
};

TEST(WavSoundSource, TheMixerHearsEachSampleOfTheTapeAtItsOwnTime)
{
    // At 2 MHz the mixer's samples fall at floor(k * 125 / 3); an 8000 Hz tape
    // moves on every 250 ticks. The tape plays 300 samples and one more (its
    // file ends there: low), then falls silent; a port reads it in between.
    Bytes tape;
    // High, low, low, repeating: i * 7 is divisible by 3 exactly when i is. The uneven pattern
    // shows a shift by one tape sample, except by a multiple of three.
    for (int i = 0; i < 300; ++i)
        tape.push_back((i * 7) % 3 == 0 ? 200 : 50);
    auto expectedFor = [&](size_t count) {
        std::vector<int16_t> expected;
        // Mixer sample 5 falls at tick 208, within tape sample 0, and is high; sample 6 falls at
        // tick 250, the start of tape sample 1, and is low. Past the 300 samples the level is low.
        for (size_t k = 0; k < count; ++k) {
            size_t sample = (k * 125 / 3) / 250;
            bool high = sample < tape.size() && tape[sample] == 200;
            expected.push_back(static_cast<int16_t>(high ? WavSoundSource::highLevel : 0));
        }
        return expected;
    };
    // Taking samples in batches and one at a time are two paths through the mixer; both have to
    // give the same stream.
    for (bool batches : {true, false}) {
        ScratchDir scratch;
        TestEmulation emulation(2000000);
        // The expected samples are counted from the first one the mixer makes, so the ring has to
        // be running before any emulated time passes.
        palSoundRing().start();
        WavReader& reader = *emulation->getWavReader();
        TapePort port(reader);
        // Exists in the second pass only and is declared after the emulation, so it is gone before
        // the emulation is.
        std::unique_ptr<OneSampleSteps> slow;
        if (!batches)
            slow = std::make_unique<OneSampleSteps>();
        writeFile(scratch.file("tape.wav"), wav({1, 1, 8000, 8}, tape));
        ASSERT_TRUE(reader.openFile(scratch.file("tape.wav"), nullptr));
        // Uneven stretches that add up to 100,000 ticks, 50 ms, which gives 2400 samples at 3 per
        // 125 ticks. The tape ends after 301 * 250 = 75,250 ticks, so the rest covers the silence
        // behind it.
        for (uint64_t run : {1000u, 7u, 33333u, 1u, 65659u})
            emulation->runTicks(run);
        EXPECT_FALSE(reader.isPlaying());
        std::vector<int16_t> got = queuedSamples();
        EXPECT_NEAR(static_cast<double>(got.size()), 2400, 2);
        EXPECT_EQ(got, expectedFor(got.size())) << (batches ? "in batches" : "one sample a step");
    }
}

TEST(WavSoundSource, IsHalfScaleWhileHighAndSilentWhenMuted)
{
    ScratchDir scratch;
    TestEmulation emulation(masterHz);
    WavReader& reader = *emulation->getWavReader();
    WavSoundSource& source = *reader.getSoundSource();
    EXPECT_TRUE(source.bringsMixerUpToDate());
    EXPECT_EQ(source.sampleValue(), 0) << "idle";
    writeFile(scratch.file("tape.wav"), wav({}, {200, 200, 200}));
    ASSERT_TRUE(reader.openFile(scratch.file("tape.wav"), nullptr));
    // No emulated time has passed since the open, so this is already the level of sample 0: the
    // source asks the reader instead of waiting for a scheduler step.
    EXPECT_EQ(source.sampleValue(), WavSoundSource::highLevel);
    ASSERT_TRUE(source.setProperty("muted", PropertyValueList("yes")));
    // The tape still plays and its level is still high; muting changes what is heard and not the
    // reader.
    EXPECT_EQ(source.sampleValue(), 0);
}

} // namespace
