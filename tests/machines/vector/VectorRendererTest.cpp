// The Vector's raster in emulated time: what each register write changes on
// the picture, and from which pixel on; the scroll latch; the frame the window
// gets. The renderer runs alone here, its time set by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "VectorRig.h"
#include "bus/Ram.h"
#include "core/Emulation.h"
#include "machines/vector/VectorAddrSpace.h"
#include "machines/vector/VectorRenderer.h"
#include "support/PropertyValues.h"
#include "support/TestEmulation.h"

using namespace vectortest;

namespace {

constexpr uint32_t white = 0xFFFFFF;
constexpr uint32_t red = 0xFF0000;   // palette byte 0x07
constexpr uint32_t green = 0x00FF00; // 0x38
constexpr uint32_t blue = 0x0000FF;  // 0xC0

class VectorRaster : public testing::Test {
protected:
    VectorRaster() : emulation(masterHz), ram(0x10000)
    {
        ram.setName("ram");
        renderer.setProperty("memory", PropertyValueList("ram"));
        renderer.runStep(); // the first frame starts now, at raster position 145
        frameStart = theEmulation->getCurClock();
    }

    // The master time at which the beam reaches this raster position.
    uint64_t timeAt(int line, int clock) const
    {
        return frameStart + static_cast<uint64_t>(line * VectorRenderer::lineClocks + clock - VectorRenderer::frameStartPos) * pixelTicks;
    }
    void at(int line, int clock) { theEmulation->advanceCurClock(timeAt(line, clock)); }
    // A palette entry set from the border, where the entry written is the border's.
    void setEntry(int index, uint8_t value, int line = 30)
    {
        renderer.setBorderColor(index);
        at(line, 200);
        renderer.setPalette(value);
    }
    void finishFrame()
    {
        theEmulation->advanceCurClock(renderer.clock);
        renderer.runStep();
        frameStart = theEmulation->getCurClock();
    }
    // The finished frame's pixel at this raster position (raster coordinates).
    uint32_t rasterPixel(int line, int clock)
    {
        CrtFrame frame = renderer.getFrame();
        EXPECT_EQ(frame.width, VectorRenderer::storedClocks);
        return frame.pixels[(line - VectorRenderer::firstStoredLine) * frame.width + clock - VectorRenderer::firstStoredClock];
    }
    // Plane byte of column 0..31 and row 0..255.
    uint8_t& plane(int base, int column, int row) { return ram.getBuffer()[base + column * 256 + row]; }
    static int rowOnLine(int scroll, int line) { return (scroll + 40 - line) & 0xFF; }

    TestEmulation emulation;
    Ram ram;
    VectorRenderer renderer;
    uint64_t frameStart = 0;
};

} // namespace

TEST_F(VectorRaster, PaletteColourIsTheBytesBitsSpreadOverEightLevels)
{
    const struct {
        uint8_t value;
        uint32_t color;
    } cases[] = {{0x00, 0x000000}, {0x07, 0xFF0000}, {0x38, 0x00FF00}, {0xC0, 0x0000FF},
                 {0x80, 0x0000AA}, {0x2D, 0xB6B600}, {0x01, 0x240000}, {0xFF, 0xFFFFFF}};
    for (const auto& c : cases)
        EXPECT_EQ(VectorRenderer::colorOf(c.value), c.color) << int(c.value);
}

TEST_F(VectorRaster, PaletteWriteMidLineChangesOnlyThePixelsFrom27ClocksOn)
{
    renderer.setVisibleArea(true);
    setEntry(0, 0x07); // index 0: red; the picture's bytes are all 0
    at(100, 300);
    renderer.setPalette(0x38); // the pixel on the output is index 0 as well
    finishFrame();
    EXPECT_EQ(rasterPixel(99, 700), red);
    EXPECT_EQ(rasterPixel(100, 130), red);
    EXPECT_EQ(rasterPixel(100, 326), red);
    EXPECT_EQ(rasterPixel(100, 327), green);
    EXPECT_EQ(rasterPixel(100, 749), green);
    EXPECT_EQ(rasterPixel(101, 130), green);
}

TEST_F(VectorRaster, PaletteWriteStoresTheEntryOnTheOutput27ClocksLater)
{
    // Border index 3; the picture shows index 5 (planes E000 and A000) on
    // every pixel of line 100's row.
    for (int column = 0; column < 32; ++column) {
        plane(0xE000, column, rowOnLine(0xFF, 100)) = 0xFF;
        plane(0xA000, column, rowOnLine(0xFF, 100)) = 0xFF;
    }
    const struct {
        int clock;       // of line 100 at the write
        int storedIndex; // the entry that changes
    } cases[] = {
        {100, 3}, // rendered up to 127: still the border
        {154, 3}, // up to 181: the last clock out is 180, the border
        {155, 1}, // 181, the first picture clock, even: planes C000/E000
        {156, 4}, // 182, odd: planes 8000/A000
        {601, 1}, // 627, even
        {666, 4}, // 692, the last picture clock
        {667, 3}, // 693: the border again
    };
    for (const auto& c : cases) {
        VectorRenderer fresh;
        fresh.setProperty("memory", PropertyValueList("ram"));
        fresh.runStep();
        const uint64_t start = theEmulation->getCurClock();
        fresh.setBorderColor(3);
        theEmulation->advanceCurClock(start + static_cast<uint64_t>(100 * 768 + c.clock - 145) * pixelTicks);
        fresh.setPalette(0xFF);
        for (int index = 0; index < 16; ++index)
            EXPECT_EQ(fresh.getPaletteEntry(index), index == c.storedIndex ? white : 0u)
                << "write at clock " << c.clock << ", entry " << index;
    }
}

TEST_F(VectorRaster, ModeWriteMidLineChangesTheRestOfThatLine)
{
    renderer.setVisibleArea(true);
    // Plane C000 only: index 2 in the 256 mode; in the 512 mode the even
    // clocks show entry 2 and the odd ones entry 0.
    for (int column = 0; column < 32; ++column)
        for (int line = 99; line <= 101; ++line)
            plane(0xC000, column, rowOnLine(0xFF, line)) = 0xFF;
    setEntry(2, 0xFF);
    setEntry(0, 0xC0, 31);
    at(100, 400);
    renderer.setMode512(true);
    finishFrame();
    // 256 mode up to 434: index 2 on every clock.
    EXPECT_EQ(rasterPixel(99, 401), white);
    EXPECT_EQ(rasterPixel(100, 432), white);
    EXPECT_EQ(rasterPixel(100, 433), white);
    // From 434 on: clock 434 is i = 253, odd (entry 0); 435 even (entry 2).
    EXPECT_EQ(rasterPixel(100, 434), blue);
    EXPECT_EQ(rasterPixel(100, 435), white);
    EXPECT_EQ(rasterPixel(101, 182), blue);
    EXPECT_EQ(rasterPixel(101, 181), white);
}

TEST_F(VectorRaster, ScrollWrittenUpTo48ClocksBeforeTheLatchShowsThisFrameLaterOnesTheNext)
{
    // Row 0x10 of plane C000 lit: with scroll s it shows on line s + 40 - 0x10.
    for (int column = 0; column < 32; ++column)
        plane(0xC000, column, 0x10) = 0xFF;
    setEntry(2, 0xFF);
    renderer.setVisibleArea(true);
    const struct {
        int pos;           // raster position of the write
        bool thisFrame;
    } cases[] = {{30000, true}, {30852, true}, {30853, false}, {31000, false}};
    for (const auto& c : cases) {
        renderer.setScroll(0xFF);
        finishFrame(); // a frame that latches 0xFF
        theEmulation->advanceCurClock(frameStart + static_cast<uint64_t>(c.pos - 145) * pixelTicks);
        renderer.setScroll(0x7F);
        const int expected = c.thisFrame ? 0x7F : 0xFF;
        finishFrame();
        EXPECT_EQ(renderer.getLatchedScroll(), expected) << c.pos;
        EXPECT_EQ(rasterPixel(expected + 40 - 0x10, 300), white) << c.pos;
        EXPECT_EQ(rasterPixel(0x7F + 0xFF - expected + 40 - 0x10, 300), 0u) << c.pos;
    }
}

TEST_F(VectorRaster, VideoRamWriteShowsFrom40ClocksAfterIt)
{
    // Through the address space, as the processor writes.
    VectorAddrSpace space;
    space.setName("space");
    renderer.setName("renderer");
    space.setProperty("ram", PropertyValueList("ram"));
    space.setProperty("crtRenderer", PropertyValueList("renderer"));
    renderer.setVisibleArea(true);
    setEntry(2, 0xFF);
    // Column 20 of line 100 covers clocks 501-516.
    const int row = rowOnLine(0xFF, 100);
    at(100, 470);
    space.writeByte(0xC000 + 20 * 256 + row, 0xFF); // rendered up to 510 without it
    finishFrame();
    EXPECT_EQ(rasterPixel(100, 509), 0u);
    EXPECT_EQ(rasterPixel(100, 510), white);
    EXPECT_EQ(rasterPixel(100, 516), white);
    EXPECT_EQ(rasterPixel(100, 517), 0u);
}

TEST_F(VectorRaster, ALineRedrawnWholeFollowsItsBytesPaletteAndBorder)
{
    // Unchanged lines are left as their buffer holds them: each change must
    // still reach the picture, however it was made.
    renderer.setVisibleArea(true);
    setEntry(2, 0xFF);
    for (int frame = 0; frame < 3; ++frame)
        finishFrame();
    EXPECT_EQ(rasterPixel(150, 300), 0u);
    plane(0xC000, 7, rowOnLine(0xFF, 150)) = 0x80; // straight into the RAM
    for (int frame = 0; frame < 3; ++frame) {
        finishFrame();
        EXPECT_EQ(rasterPixel(150, 181 + 7 * 16), white) << frame;
        EXPECT_EQ(rasterPixel(150, 181 + 7 * 16 + 2), 0u) << frame;
    }
    setEntry(2, 0x07, 300); // the border is entry 2 from here on
    finishFrame();          // line 150 of this frame was out before the write
    EXPECT_EQ(rasterPixel(150, 181 + 7 * 16), white);
    for (int frame = 0; frame < 3; ++frame) {
        finishFrame();
        EXPECT_EQ(rasterPixel(150, 181 + 7 * 16), red) << frame;
        EXPECT_EQ(rasterPixel(30, 300), red) << frame;
        EXPECT_EQ(rasterPixel(150, 130), red) << frame;
    }
    renderer.setBorderColor(0);
    finishFrame();
    finishFrame();
    EXPECT_EQ(rasterPixel(30, 300), 0u);
    EXPECT_EQ(rasterPixel(150, 130), 0u);
    EXPECT_EQ(rasterPixel(150, 181 + 7 * 16), red);
}

TEST_F(VectorRaster, CrtModeReportsTheModeOfTheLastFrameStart)
{
    EXPECT_EQ(renderer.getPropertyValue("crtMode"), "256\u00d7256@50.08Hz");
    at(100, 100);
    renderer.setMode512(true);
    EXPECT_EQ(renderer.getPropertyValue("crtMode"), "256\u00d7256@50.08Hz");
    finishFrame();
    EXPECT_EQ(renderer.getPropertyValue("crtMode"), "512\u00d7256@50.08Hz");
}

TEST_F(VectorRaster, FrameIsThePictureOrTheWholeStoredRaster)
{
    // Row 0 of the frame is raster line 40, the picture's first; its column
    // 0 is clock 181.
    plane(0xC000, 0, rowOnLine(0xFF, 40)) = 0x80;
    setEntry(2, 0xFF);
    finishFrame();
    CrtFrame frame = renderer.getFrame();
    EXPECT_EQ(frame.width, 512);
    EXPECT_EQ(frame.height, 256);
    EXPECT_DOUBLE_EQ(frame.aspectRatio, 27.0 / 44.0);
    EXPECT_EQ(frame.pixels[0], white);
    EXPECT_EQ(frame.pixels[1], white);
    EXPECT_EQ(frame.pixels[2], 0u);
    EXPECT_EQ(frame.pixels[512], 0u);

    EXPECT_TRUE(renderer.setProperty("visibleArea", PropertyValueList("yes")));
    EXPECT_FALSE(renderer.setProperty("visibleArea", PropertyValueList("Yes")));
    EXPECT_EQ(renderer.getPropertyValue("visibleArea"), "yes");
    finishFrame();
    frame = renderer.getFrame();
    EXPECT_EQ(frame.width, 626);
    EXPECT_EQ(frame.height, 288);
    EXPECT_DOUBLE_EQ(frame.aspectRatio, 288.0 * 4 / 3 / 626);
    // The previous frame keeps its own size and picture.
    EXPECT_EQ(frame.prevWidth, 512);
    EXPECT_EQ(frame.prevPixels[0], white);
    EXPECT_EQ(frame.pixels[(40 - 24) * 626 + 181 - 124], white);
}

TEST_F(VectorRaster, MemoryMustBeARamOf64KiB)
{
    Ram small(0x8000);
    small.setName("small");
    VectorAddrSpace notRam;
    notRam.setName("notRam");
    EXPECT_FALSE(renderer.setProperty("memory", PropertyValueList("small")));
    EXPECT_FALSE(renderer.setProperty("memory", PropertyValueList("notRam")));
    EXPECT_FALSE(renderer.setProperty("memory", PropertyValueList("nothing")));
    EXPECT_TRUE(renderer.setProperty("memory", PropertyValueList("ram")));
}

TEST_F(VectorRaster, DebugInfoShowsTheBeamPosition)
{
    at(100, 400);
    // The rendered position is 100 * 768 + 400; the beam 301 clocks behind it.
    EXPECT_EQ(renderer.getDebugInfo(), "CRT:\nL:100 P:99\n");
}
