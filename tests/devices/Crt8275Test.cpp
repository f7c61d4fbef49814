#include <gtest/gtest.h>

#include <set>
#include <string>

#include "AttributeScreen.h"
#include "VideoMachine.h"
#include "bus/Ram.h"
#include "core/ActiveDevice.h"

namespace {

using namespace video;

constexpr uint64_t lineTicks = (80 + 12) * charDivider;
constexpr uint64_t frameTicks = 27 * 12 * lineTicks;
// vrtc(true) comes at the retrace of the last line of row 24, vrtc(false) at
// that of the last line of the second retrace row.
constexpr uint64_t vrtcOnAt = (299 * 92 + 80) * charDivider;
constexpr uint64_t vrtcOffAt = (323 * 92 + 80) * charDivider;

class Crt8275Machine : public testing::Test {
protected:
    TestEmulation emulation{masterHz};
    VideoMachine m;
};

TEST_F(Crt8275Machine, RasterTimingOfAFrame)
{
    theEmulation->runTicks(100); // start away from tick 0
    uint64_t t0 = theEmulation->getCurClock();
    fillAttributeScreen(*m.mem);
    programAttributeScreen(m);
    m.runFrames(5);
    ASSERT_GE(m.core->vrtcOffTimes.size(), 4u);
    for (size_t f = 0; f < 4; ++f) {
        EXPECT_EQ(m.core->vrtcOnTimes[f], t0 + f * frameTicks + vrtcOnAt) << f;
        EXPECT_EQ(m.core->vrtcOffTimes[f], t0 + f * frameTicks + vrtcOffAt) << f;
    }
    // hrtc once a scan line, with the line counter of the line just shown.
    ASSERT_GE(m.core->hrtcLines.size(), 3u * 324u);
    for (size_t i = 0; i < 3u * 324u; ++i)
        ASSERT_EQ(m.core->hrtcLines[i], static_cast<int>(i % 12)) << i;
    EXPECT_NEAR(m.crt->getFrameRate(), 1333333.0 / (27 * 12 * 92), 1e-9);
}

TEST_F(Crt8275Machine, BurstsAndTheirChargeToTheProcessor)
{
    struct Case {
        uint8_t startDisplay;
        uint64_t burstTicks;
    };
    // A burst of 8: 8 + 7 * 4 processor clocks (324 ticks, a whole number of
    // character clocks); 0x27 adds 7 character clocks after each burst.
    for (Case c : {Case{0x23, 324}, Case{0x27, 324 + 7 * charDivider}}) {
        SCOPED_TRACE(c.startDisplay);
        m.mem->readTimes.clear();
        m.cpu->charges.clear();
        uint64_t t0 = theEmulation->getCurClock();
        fillAttributeScreen(*m.mem);
        programAttributeScreen(m, c.startDisplay);
        theEmulation->runTicks(6 * lineTicks); // row 0 is fetched in its first lines
        ASSERT_EQ(m.mem->readTimes.size(), 80u);
        for (size_t i = 0; i < 80; ++i) {
            uint64_t burstStart = t0 + (i / 8) * c.burstTicks;
            uint64_t inBurst = i % 8 == 0 ? 0 : 8 * cpuDivider + (i % 8 - 1) * 4 * cpuDivider;
            EXPECT_EQ(m.mem->readTimes[i], burstStart + inBurst) << i;
        }
        // Every transfer costs 4 DMA clocks; a burst's first also the rest of
        // the processor clock period in which it starts.
        ASSERT_EQ(m.cpu->charges.size(), 80u);
        for (size_t i = 0; i < 80; ++i) {
            uint64_t t = m.mem->readTimes[i];
            int wait = i % 8 != 0 || t % cpuDivider == 0 ? 0 : cpuDivider - static_cast<int>(t % cpuDivider);
            EXPECT_EQ(m.cpu->charges[i], wait + 4 * cpuDivider) << i;
        }
        m.crtCommand(0xE0); // Preset Counters: stop before the next case
        m.crt->reset();
        theEmulation->runTicks(1000);
    }
}

TEST_F(Crt8275Machine, WholeFrameIsChargedPerTransfer)
{
    fillAttributeScreen(*m.mem);
    theEmulation->runTicks(37);
    programAttributeScreen(m);
    m.runFrames(2);
    size_t transfers = m.mem->readTimes.size();
    EXPECT_GE(transfers, 2000u);
    ASSERT_EQ(m.cpu->charges.size(), transfers);
    for (size_t i = 0; i < transfers; ++i) {
        uint64_t t = m.mem->readTimes[i];
        bool first = i % 8 == 0; // rows of 80 are whole bursts
        int wait = !first || t % cpuDivider == 0 ? 0 : cpuDivider - static_cast<int>(t % cpuDivider);
        ASSERT_EQ(m.cpu->charges[i], wait + 4 * cpuDivider) << i;
    }
}

TEST_F(Crt8275Machine, StatusInterruptAndParameterProtocol)
{
    m.crtCommand(0x00);
    EXPECT_EQ(m.crt->readByte(1) & CRT_ST_IC, CRT_ST_IC); // parameters outstanding
    const uint8_t params[] = {0x4F, 0x58, 0x7B, 0x55};
    for (uint8_t p : params)
        m.crtParam(p);
    EXPECT_EQ(m.crt->readByte(1) & CRT_ST_IC, 0);
    for (uint8_t p : params)
        EXPECT_EQ(m.crt->readByte(0), p);
    EXPECT_EQ(m.crt->readByte(1) & CRT_ST_IC, CRT_ST_IC); // read past the four

    m.loadCursor(17, 9);
    EXPECT_EQ(m.crt->readByte(0), 17);
    EXPECT_EQ(m.crt->readByte(0), 9);

    fillAttributeScreen(*m.mem);
    m.programDma(2000);
    m.crtCommand(0x23);
    EXPECT_EQ(m.crt->readByte(1), CRT_ST_IE | CRT_ST_VE);
    m.runFrames(1);
    EXPECT_EQ(m.crt->readByte(1), CRT_ST_IE | CRT_ST_VE | CRT_ST_IR);
    EXPECT_EQ(m.crt->readByte(1), CRT_ST_IE | CRT_ST_VE); // IR read once

    m.crtCommand(0xC0); // Disable Interrupt: no IR at the next frame
    m.runFrames(2);
    EXPECT_EQ(m.crt->readByte(1), CRT_ST_VE);
    m.crtCommand(0x40); // Stop Display
    EXPECT_EQ(m.crt->readByte(1), 0);
}

TEST_F(Crt8275Machine, UnderrunBlanksTheRestOfTheFrameAndTheNextIsNormal)
{
    fillAttributeScreen(*m.mem);
    programAttributeScreen(m);
    m.runFrames(1); // frame 1 has the geometry of before the Reset parameters
    // Channel 2 switched off during row 9: the fetch of row 10 is refused.
    size_t disableAt = m.core->hrtcLines.size() + 9 * 12 + 5;
    m.core->onHrtc = [&] {
        if (m.core->hrtcLines.size() == disableAt)
            m.dma->writeByte(DMA_MODE_STATUS, 0x80);
    };
    // Each frame start the program sets the channel up again.
    m.core->onFrame = [&] { m.programDma(2000); };
    m.runFrames(2);
    EXPECT_EQ(m.crt->readByte(1) & CRT_ST_DU, CRT_ST_DU);
    EXPECT_EQ(m.crt->readByte(1) & CRT_ST_DU, 0);
    const Crt8275Frame& f = m.crt->getFrame();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const Crt8275Symbol& s = f.symbols[r][c];
            bool anyShown = false;
            for (int k = 0; k < lines; ++k)
                anyShown = anyShown || !s.lines[k].blank || s.lines[k].lit;
            if (r >= 10) {
                ASSERT_FALSE(anyShown) << r << "," << c;
            } else if (r < 2) {
                ASSERT_EQ(s.chr, plainChar(r, c)) << r << "," << c;
            }
        }
    m.core->onHrtc = nullptr;
    m.runFrames(3);
    EXPECT_EQ(m.crt->readByte(1) & CRT_ST_DU, 0);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            ExpectedCell cell = expectedCell(r, c, f.frameNo);
            ASSERT_EQ(f.symbols[r][c].lines[1].blank, !cell.line[1].glyph) << r << "," << c;
            if (cell.line[1].glyph) {
                ASSERT_EQ(f.symbols[r][c].chr, cell.chr) << r << "," << c;
            }
        }
}

TEST_F(Crt8275Machine, BlinkingThatAppearsLaterFollowsItsPhase)
{
    // Row 10 gains a blinking field in frame 31, the last of a hidden phase
    // (frames 16-31); its characters must come back in frame 32 and go again
    // in frame 48, while the rest of the row never blinks.
    fillAttributeScreen(*m.mem);
    programAttributeScreen(m);
    constexpr int row = 10;
    int checked = 0;
    m.core->onFrame = [&] {
        const Crt8275Frame& f = m.crt->getFrame();
        if (f.frameNo < 2)
            return;
        SCOPED_TRACE(f.frameNo);
        const bool blinking = f.frameNo > 30;
        EXPECT_EQ(f.symbols[row][32].lines[1].blank, blinking && (f.frameNo & 16) != 0);
        EXPECT_FALSE(f.symbols[row][40].lines[1].blank);
        if (f.frameNo == 30) {
            m.mem->bytes[screenAddr + row * cols + 30] = 0x82; // blink
            m.mem->bytes[screenAddr + row * cols + 35] = 0x80; // plain again
        }
        ++checked;
    };
    m.runFrames(52);
    EXPECT_EQ(checked, 51);
}

TEST_F(Crt8275Machine, RowNotFetchedInTimeIsAnUnderrun)
{
    fillAttributeScreen(*m.mem);
    // One DMA cycle a burst and 55 character clocks between bursts: a row of
    // 80 takes far longer than its 12 lines.
    programAttributeScreen(m, 0x3C);
    m.runFrames(2);
    EXPECT_EQ(m.crt->readByte(1) & CRT_ST_DU, CRT_ST_DU);
    EXPECT_TRUE(m.crt->getFrame().symbols[0][0].lines[2].blank);
}

TEST(Crt8275, StopCodeInTheMiddleOfABurstFetchesOneMoreByte)
{
    struct Case {
        int column;      // of the 0xF1 in row 0
        size_t rowReads; // bytes fetched for row 0
    };
    // Bursts of 4: a stop code at column 5 (second cycle) lets one more byte
    // in; at column 3 (the burst's last cycle) none.
    for (Case c : {Case{5, 7}, Case{3, 4}}) {
        SCOPED_TRACE(c.column);
        TestEmulation emulation{masterHz};
        VideoMachine vm;
        fillAttributeScreen(*vm.mem);
        vm.mem->bytes[screenAddr + c.column] = 0xF1;
        vm.programDma(2000);
        vm.crtReset(0x4F, 0x58, 0x7B, 0x55);
        vm.crtCommand(0x22);
        theEmulation->runTicks(6 * lineTicks);
        EXPECT_EQ(vm.mem->readTimes.size(), c.rowReads);
        vm.runFrames(1);
        const Crt8275Frame& f = vm.crt->getFrame();
        // Row 1 starts with the byte after the dropped one.
        uint8_t next = vm.mem->bytes[screenAddr + c.rowReads];
        EXPECT_EQ(f.symbols[1][0].chr, next & 0x7F);
        EXPECT_EQ(f.symbols[0][0].chr, plainChar(0, 0));
        EXPECT_TRUE(f.symbols[0][c.column + 1].lines[3].blank);
    }
}

TEST_F(Crt8275Machine, TransparentFieldAttributeTakesNoPosition)
{
    const uint8_t row[] = {'A', 0x90, 'B', 'C', 'D', 'E', 'F'};
    for (size_t i = 0; i < sizeof row; ++i)
        m.mem->bytes[screenAddr + i] = row[i];
    m.programDma(6);
    // 5 characters, 1 row of 16 lines, transparent attributes, cursor far away.
    m.crtReset(0x04, 0x00, 0x0F, 0x00);
    m.loadCursor(0, 40);
    m.crtCommand(0x20);
    m.runFrames(2);
    EXPECT_EQ(m.mem->readTimes.size() % 6, 0u);
    const Crt8275Symbol* s = m.crt->getFrame().symbols[0];
    const char shown[] = "ABCDE";
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(s[c].chr, shown[c]) << c;
        EXPECT_EQ(s[c].reverse, c > 0) << c;
        EXPECT_FALSE(s[c].lines[0].blank) << c;
    }
}

TEST_F(Crt8275Machine, PresetCountersHoldsTheRasterUntilTheNextCommand)
{
    fillAttributeScreen(*m.mem);
    programAttributeScreen(m);
    m.runFrames(1);
    theEmulation->runTicks(frameTicks / 3);
    m.crtCommand(0xE0);
    size_t lineCount = m.core->hrtcLines.size();
    theEmulation->runTicks(frameTicks);
    EXPECT_EQ(m.core->hrtcLines.size(), lineCount); // held
    EXPECT_EQ(m.core->vrtcOnTimes.size(), 1u);
    uint64_t restart = theEmulation->getCurClock();
    m.programDma(2000);
    m.crtCommand(0x23);
    m.runFrames(2);
    EXPECT_EQ(m.core->vrtcOnTimes[1], restart + vrtcOnAt);
    EXPECT_EQ(m.core->hrtcLines[lineCount], 0);
}

TEST_F(Crt8275Machine, ResetStopsTheRaster)
{
    fillAttributeScreen(*m.mem);
    programAttributeScreen(m);
    m.runFrames(1);
    EXPECT_TRUE(m.crt->isRasterRunning());
    m.crt->reset();
    EXPECT_FALSE(m.crt->isRasterRunning());
    size_t lineCount = m.core->hrtcLines.size();
    theEmulation->runTicks(frameTicks);
    EXPECT_EQ(m.core->hrtcLines.size(), lineCount);
    EXPECT_EQ(m.crt->getFrameRate(), 1333333.0 / (2 * 1 * 3));
}

TEST_F(Crt8275Machine, RkOwnModeBlanksFirstAndLastLinesForAHighUnderline)
{
    // 78 x 30 x 10, underline line 9, line counter mode, transparent
    // attributes, 8 retrace characters: the RK-86's own screen.
    fillPlainScreen(*m.mem);
    m.programDma(78 * 30);
    m.crtReset(0x4D, 0x1D, 0x99, 0x93);
    m.crtCommand(0x27);
    m.runFrames(2);
    const Crt8275Frame& f = m.crt->getFrame();
    EXPECT_EQ(f.charsPerRow, 78);
    EXPECT_EQ(f.rows, 30);
    EXPECT_EQ(f.linesPerRow, 10);
    EXPECT_TRUE(f.lineCounterMode);
    const Crt8275Symbol& s = f.symbols[0][0];
    EXPECT_TRUE(s.lines[0].blank);
    EXPECT_TRUE(s.lines[9].blank);
    EXPECT_FALSE(s.lines[1].blank);
    EXPECT_FALSE(s.lines[8].blank);
    EXPECT_EQ(m.core->vrtcOnTimes[1] - m.core->vrtcOnTimes[0], 31u * 10 * 86 * charDivider);
}

TEST_F(Crt8275Machine, WideRowKeepsItsTimingAndEightyColumns)
{
    fillAttributeScreen(*m.mem);
    m.programDma(128 * 25);
    m.crtReset(0x7F, 0x58, 0x7B, 0x55); // 128 characters a row
    m.loadCursor(100, 3);                // beyond the stored columns
    m.crtCommand(0x23);
    m.runFrames(3);
    const Crt8275Frame& f = m.crt->getFrame();
    EXPECT_EQ(f.charsPerRow, 80);
    EXPECT_EQ(m.core->vrtcOnTimes[2] - m.core->vrtcOnTimes[1], 27u * 12 * (128 + 12) * charDivider);
    EXPECT_EQ(f.symbols[1][0].chr, m.mem->bytes[screenAddr + 128] & 0x7F);
}

TEST(Crt8275, DmaPropertyNeedsAChannelOfTheController)
{
    TestEmulation emulation{masterHz};
    Dma8257 dma;
    dma.setName("dma");
    Crt8275 crt;
    PropertyValueList good("dma");
    good.addValue("2");
    EXPECT_TRUE(crt.setProperty("dma", good));
    for (const char* channel : {"", "x", "4", "-1"}) {
        PropertyValueList values("dma");
        if (*channel)
            values.addValue(channel);
        EXPECT_FALSE(crt.setProperty("dma", values)) << channel;
    }
}

TEST(Crt8275, WithoutDmaOrCoreTheScreenIsBlankAndNothingBreaks)
{
    TestEmulation emulation{masterHz};
    TestCpu cpu;
    cpu.setFrequency(1777777);
    Crt8275 crt;
    crt.setFrequency(1333333);
    crt.reset();
    crt.writeByte(1, 0x00);
    for (uint8_t p : {0x4F, 0x58, 0x7B, 0x55})
        crt.writeByte(0, p);
    crt.writeByte(1, 0x23);
    theEmulation->runTicks(3 * frameTicks);
    EXPECT_EQ(crt.readByte(1) & CRT_ST_DU, CRT_ST_DU);
    EXPECT_TRUE(crt.getFrame().symbols[3][3].lines[3].blank);
}

// What a screen fetch leaves: the decoded frames, the frame times and every
// charge to the processor.
struct FetchRecord {
    std::vector<uint64_t> vrtcOn;
    std::vector<int> charges;
    std::vector<uint8_t> cells;
    uint8_t status = 0;
    std::vector<int> fetchSeen;
    bool operator==(const FetchRecord&) const = default;
};

// The attribute screen (with stop codes when asked) fetched for three frames
// from the test memory, which is asked byte by byte, or from plain RAM behind
// a bus, whose ordinary characters the engine takes in runs. cpuHz, unless 0,
// clocks the processor and the DMA in place of the usual 16 MHz / 9.
FetchRecord fetchScreen(bool fromPlainRam, uint8_t startDisplay, bool stopCodes, uint8_t charsParam, uint64_t tickerPeriod,
                        int cpuHz = 0)
{
    TestEmulation emulation{masterHz};
    // Another device, due every tickerPeriod ticks, cuts the engine's runs
    // short; it notes how far the fetch has come at each of its steps.
    struct Ticker : ActiveDevice {
        uint64_t period = 0;
        Dma8257* dma = nullptr;
        std::vector<int> seen;
        void runStep() override
        {
            clock += period;
            if (dma) {
                int low = dma->readByte(DMA_CH2_ADDR);
                seen.push_back(low | dma->readByte(DMA_CH2_ADDR) << 8);
            }
        }
    } ticker;
    ticker.period = tickerPeriod;
    if (!tickerPeriod) {
        ticker.paused = true;
        ticker.clock = IActive::parkedClock;
    }
    std::string config = fromPlainRam ? "Ram ram = 0x10000\n"
                                        "AddrSpace bus\n"
                                        "bus.range = &ram, 0, 0xFFFF\n"
                                        "dma.addrSpace = &bus\n"
                                      : "";
    if (cpuHz)
        config += "cpu.frequency = " + std::to_string(cpuHz) + "\ndma.frequency = " + std::to_string(cpuHz) + "\n";
    VideoMachine m(fontGlyphs * mainGlyphBytes, config);
    ticker.dma = m.dma;
    fillAttributeScreen(*m.mem);
    if (stopCodes) {
        // End of row with stop DMA in rows 9-16 at every place within a burst
        // (each row's fetch ends early, so later rows read on from there), then
        // end of screen with stop DMA.
        for (int j = 0; j < 8; ++j)
            m.mem->bytes[screenAddr + (9 + j) * cols + 30 + j * 9] = 0xF1;
        m.mem->bytes[screenAddr + 20 * cols + 33] = 0xF3;
    }
    if (fromPlainRam)
        std::copy(m.mem->bytes, m.mem->bytes + 0x10000, m.find<Ram>("ram")->getBuffer());
    theEmulation->runTicks(41);
    programAttributeScreen(m, startDisplay);
    m.crtReset(charsParam, 0x58, 0x7B, 0x55);
    m.crtCommand(startDisplay);
    m.runFrames(3);
    FetchRecord record{m.core->vrtcOnTimes, m.cpu->charges, {}, m.crt->readByte(1), ticker.seen};
    const Crt8275Frame& f = m.crt->getFrame();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const Crt8275Symbol& s = f.symbols[r][c];
            record.cells.push_back(s.chr);
            record.cells.push_back(static_cast<uint8_t>(s.reverse | s.highlight << 1 | s.gpa0 << 2 | s.lines[1].blank << 3));
        }
    return record;
}

TEST(Crt8275Fetch, RunsFromPlainRamMatchByteByByteFetching)
{
    // Bursts of 1, 2, 4 and 8 cycles, with and without space between them;
    // rows of 80 and 78 characters (a row ending within a burst); no other
    // device due, or one due every 37 or 100 ticks; a processor clock of
    // 16 MHz / 10, whose bursts of 1 and 4 end off the character clock.
    struct Case {
        uint8_t startDisplay;
        uint8_t charsParam;
        uint64_t tickerPeriod;
        int cpuHz = 0;
    };
    const Case cases[] = {{0x20, 0x4F, 0},   {0x21, 0x4F, 0},  {0x22, 0x4F, 37}, {0x23, 0x4F, 0},
                          {0x23, 0x4D, 0},   {0x23, 0x4D, 37}, {0x23, 0x4F, 100}, {0x27, 0x4D, 100},
                          {0x2A, 0x4F, 37},  {0x3F, 0x4D, 0},  {0x26, 0x4D, 0, 1600000}, {0x2A, 0x4F, 37, 1600000},
                          {0x20, 0x4F, 100, 1600000}};
    for (const Case& c : cases) {
        for (bool stopCodes : {false, true}) {
            SCOPED_TRACE(testing::Message() << std::hex << int(c.startDisplay) << " " << int(c.charsParam) << std::dec
                                            << " ticker " << c.tickerPeriod << " cpu " << c.cpuHz
                                            << (stopCodes ? " with stop codes" : ""));
            FetchRecord byBytes = fetchScreen(false, c.startDisplay, stopCodes, c.charsParam, c.tickerPeriod, c.cpuHz);
            ASSERT_GE(byBytes.charges.size(), 3000u);
            EXPECT_EQ(fetchScreen(true, c.startDisplay, stopCodes, c.charsParam, c.tickerPeriod, c.cpuHz), byBytes);
        }
    }
}

} // namespace
