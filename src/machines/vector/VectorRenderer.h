#pragma once
// The Vector-06C's raster: four 8 KiB bit planes at 8000, A000, C000 and E000
// shown through a 16-entry palette, in 256 pixels a line (four bits a pixel)
// or 512 (two bits a pixel, alternately from planes C000/E000 and 8000/A000).
// The program rewrites the scroll, the border colour, the mode and the
// palette while the beam runs, so the renderer follows the beam in emulated
// time: whatever changes the picture first brings the raster up to that
// moment (plus the few pixel clocks the hardware takes to latch it), and the
// frame is built at the frame's end, which also raises the frame interrupt.
//
// Raster geometry, in 12 MHz pixel clocks:
//
//   line          768 clocks; frame 312 lines (50.08 Hz)
//   stored        lines 24-311, clocks 124-749 (288 x 626)
//   picture       lines 40-295, clocks 181-692 (256 x 512); the rest border
//   scroll latch  raster position 30900 (line 40, clock 180)
//   frame start   raster position 145
//
// Bytes are column-major: plane + column * 256 + row, and the row counts up
// from the bottom: row = (scroll + 40 - line) & 0xFF.
//
// Catch-up runs in spans: border runs are filled, and the picture is decoded
// a byte column (16 clocks) at a time; only a span's ragged ends go clock by
// clock. A line drawn whole from the same bytes, palette, border and mode as
// the one its raster buffer already holds is left as it is. A finished
// raster is turned into the frame's pixels only when someone asks for the
// frame, so frames that no window shows (running fast) cost no copy.
//
// Properties: "memory" (a Ram of at least 64 KiB), "visibleArea" (yes/no:
// the whole stored raster instead of the 512 x 256 picture). Readable:
// "visibleArea", "crtMode" (the mode in force at the last frame start).
#include <cstdint>
#include <memory>

#include "core/IActive.h"
#include "devices/VisibleAreaRenderer.h"

class Ram;

class VectorRenderer : public VisibleAreaRenderer, public IActive {
public:
    static constexpr int pixelFrequency = 12000000;
    static constexpr int lineClocks = 768;
    static constexpr int frameLines = 312;
    static constexpr int frameClocks = lineClocks * frameLines; // 239616
    static constexpr int lastRasterPos = frameClocks - 1;
    static constexpr int frameStartPos = 145;
    static constexpr int firstStoredLine = 24;
    static constexpr int storedLines = frameLines - firstStoredLine; // 288
    static constexpr int firstStoredClock = 124;
    static constexpr int lastStoredClock = 749;
    static constexpr int storedClocks = lastStoredClock - firstStoredClock + 1; // 626
    static constexpr int firstPictureLine = 40;
    static constexpr int lastPictureLine = 295;
    static constexpr int firstPictureClock = 181;
    static constexpr int lastPictureClock = 692;
    static constexpr int pictureWidth = 512;
    static constexpr int pictureHeight = 256;
    static constexpr int scrollLatchPos = 30900;
    static constexpr int memorySize = 0x10000;

    // Pixel clocks from a write to the moment it shows on the raster.
    static constexpr int paletteDelay = 27;
    static constexpr int modeDelay = 34;
    static constexpr int ramWriteDelay = 40;
    static constexpr int borderDelay = 48;
    static constexpr int scrollDelay = 48;

    VectorRenderer();

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    std::string getPropertyValue(const std::string& propertyName) override;
    std::string getDebugInfo() override;

    void renderFrame() override;
    CrtFrame getFrame() override;
    void renderUpToNow() override;
    void setVisibleArea(bool on) override { visibleArea = on; }
    void runStep() override;

    // The operations that change the picture.
    void setPalette(uint8_t value);
    void setMode512(bool on);
    void syncBeforeRamWrite();
    void setBorderColor(int index);
    void setScroll(uint8_t value);

    void renderUpTo(uint64_t time);
    void setMemory(Ram* ram);
    void updateGeometry();

    // Palette colour of a written byte, BBGGGRRR.
    static uint32_t colorOf(uint8_t value);

    // The raster being drawn.
    const uint32_t* getRasterBuffer() const { return rasters[0].pixels.get(); }
    bool getMode512() const { return mode512; }
    int getBorderColor() const { return borderColor; }
    uint8_t getLatchedScroll() const { return latchedScroll; }
    int getCurrentColorIndex() const { return currentColorIndex; }
    uint32_t getPaletteEntry(int index) const { return palette[index & 15]; }
    int getRasterPos() const { return rasterPos; }

private:
    void renderAhead(int pixelClocks);
    // The frame end: the raster just drawn becomes the finished one.
    void finishFrame();
    static void convertRaster(const uint32_t* raster, uint32_t* out, int frameWidth);
    void renderLinePart(int line, int from, int to);
    void renderSegment(int line, int from, int to);
    void renderPicture(uint32_t* row, int line, int from, int to);
    void renderWholeLine(int line);
    void fill(uint32_t* row, int from, int to, uint32_t color);
    // The four plane bits of each of the eight pixels of a byte column, the
    // leftmost pixel in the low nibble.
    [[gnu::always_inline]] uint32_t columnIndices(int column, int pictureRow) const;
    [[gnu::always_inline]] int indexAt(uint32_t indices, int i) const;
    // A byte column's 16 clocks from its indices: each clock of a 512-mode
    // pixel pair from two planes, a 256-mode pixel from all four, twice.
    [[gnu::always_inline]] void drawColumn512(uint32_t* out, uint32_t indices) const;
    [[gnu::always_inline]] void drawColumn256(uint32_t* out, uint32_t indices) const;

    const uint8_t* memory;                       // the main RAM, borrowed
    static constexpr int pictureColumns = 32;
    // What a line drawn whole was drawn from.
    struct LineKey {
        bool valid = false;
        bool mode512 = false;
        int borderColor = 0;
        uint64_t paletteVersion = 0;
        uint32_t columns[pictureColumns] = {}; // the four plane bytes of each column
    };
    struct Raster {
        std::unique_ptr<uint32_t[]> pixels; // storedClocks x storedLines
        std::unique_ptr<LineKey[]> keys;    // one a stored line
    };
    // The raster being drawn, the last finished one and the one before it.
    Raster rasters[3];
    uint64_t paletteVersion = 0; // counts the palette's changes
    // The finished rasters not yet turned into the current and previous
    // frames' pixels; null once done.
    const uint32_t* pendingCurrent = nullptr;
    const uint32_t* pendingPrev = nullptr;
    uint8_t scroll = 0xFF;
    uint8_t latchedScroll = 0xFF;
    bool scrollLatched = false;
    int borderColor = 0;
    bool mode512 = false;
    bool latchedMode512 = false;
    uint32_t palette[16] = {};
    int currentColorIndex = 0;
    int pixelTicks = 1;
    uint64_t frameStart = 0;
    int rasterPos = 0;
};
