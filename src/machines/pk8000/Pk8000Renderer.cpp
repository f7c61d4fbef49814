/*
 * Draws the raster one line at a time, each after its active part has passed, from video memory
 * and the register values gathered meanwhile. runStep alternates between the start and the end of
 * the active part; at the end it calls renderLine, hands a finished frame out through renderFrame,
 * and opens new histories with startLine. Colour and blanking writes arriving in between note
 * their place on the line through historyPos, so they take effect partway along it. updateGeometry
 * fixes the frame's shape between frames, and a mode change within a frame does not alter it.
 */
#include "machines/pk8000/Pk8000Renderer.h"

#include <algorithm>

#include "bus/Ram.h"
#include "core/Emulation.h"
#include "core/Platform.h"
#include "core/PlatformCore.h"
#include "core/PropertyParsers.h"
#include "machines/pk8000/Pk8000CpuWaits.h"

namespace {

// Video addresses are wrapped with this mask, so bankSize has to be a power of two.
constexpr int bankMask = Pk8000Renderer::bankSize - 1;
constexpr uint32_t black = 0x000000;
constexpr int whiteEntry = 15;

// Frame columns take their colours from this far into the line's history, and
// mode 1's marks from five positions earlier.
constexpr int colorHistoryShift = 59;
constexpr int markHistoryShift = 54;

constexpr int textColumns = 40;       // mode 0
constexpr int textCharWidth = 6;
constexpr int textRowBytes = 64;
// A base of 1C00 hex, for example, is used as 1800.
constexpr uint16_t textBaseMask = 0xFBFF; // mode 0 ignores bit 10 of the text base
constexpr int colorTextColumns = 32;  // modes 1 and 2
constexpr int charWidth = 8;
constexpr int glyphBytes = 8;
constexpr int narrowPictureWidth = textColumns * textCharWidth;
constexpr int widePictureWidth = colorTextColumns * charWidth;
constexpr int charsPerColorEntry = 8; // mode 1: a colour byte per 8 character codes
constexpr int thirdShift = 6;         // mode 2: the picture in three thirds of 64 lines
constexpr int nameTableThird = 256;
constexpr int patternTableThird = 2048;

constexpr int borderFrameOffsetNarrow = 21;
constexpr int borderFrameOffsetWide = 5;
constexpr double borderAspectRatio = 128.0 / 87.0;
constexpr double pictureAspectRatio = 81.0 / 55.0;

// The leftmost pixels of a cell from the bits of its byte, bit 7 first: a
// set bit in the foreground colour, a clear one in the background.
template <int Width>
[[gnu::always_inline]] inline void drawCell(uint32_t* cell, uint8_t bits, uint32_t fg, uint32_t bg)
{
    // Selects without a branch: a set bit becomes an all-ones mask, and bg ^ fg ^ bg is fg; a
    // clear bit becomes a zero mask and leaves bg. With Width 6 the byte's bits 1 and 0 are not
    // shown.
    const uint32_t diff = fg ^ bg;
#pragma GCC unroll 8
    for (int j = 0; j < Width; ++j)
        cell[j] = bg ^ (diff & (0u - ((bits >> (7 - j)) & 1u)));
}

// What a bank without memory reads as.
const uint8_t noMemory[Pk8000Renderer::bankSize] = {};

} // namespace

const uint32_t Pk8000Renderer::pk8000Palette[paletteSize] = {
    0x000000, 0x000000, 0x00A800, 0x00FF00, 0x0000A8, 0x0000FF, 0x00A8A8, 0x00FFFF,
    0xA80000, 0xFF0000, 0xA8A800, 0xFFFF00, 0xA800A8, 0xFF00FF, 0xA8A8A8, 0xFFFFFF,
};

Pk8000Renderer::Pk8000Renderer()
{
    int64_t master = theEmulation ? theEmulation->getFrequency() : 0;
    // Kept at 1 or more because historyPos divides by it; without an emulation the master
    // frequency counts as 0.
    pixelTicks = static_cast<uint64_t>(std::max<int64_t>(master / pixelClock, 1));
    setMode(0);
    lineStartTime = clock;
    rasterBuffer = new uint32_t[borderFrameWidth * borderFrameHeight]();
    // Needs the raster buffer already allocated: with a border it blackens rows in it.
    updateGeometry();
    startLine();
}

Pk8000Renderer::~Pk8000Renderer()
{
    delete[] rasterBuffer;
}

bool Pk8000Renderer::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (VisibleAreaRenderer::setProperty(propertyName, values))
        return true;
    if (propertyName == "screenMemoryBank") {
        // The circuit reads 16 KiB of each bank, so a smaller memory is refused.
        int index = 0;
        Ram* ram = findObjectAs<Ram>(values[1]);
        if (!parseIntInRange(values[0], 0, INT32_MAX, index) || !ram || ram->getSize() < bankSize)
            return false;
        // An index past the last bank is still accepted, but setScreenMemoryBank ignores it.
        setScreenMemoryBank(index, ram);
        return true;
    }
    if (propertyName == "cpuWaits")
        return borrowObject(values[0], cpuWaits);
    return false;
}

std::string Pk8000Renderer::getPropertyValue(const std::string& propertyName)
{
    if (propertyName == "crtMode") {
        static const char* const modeTexts[] = {
            "Mode 0: 40×6×24×8@50.73Hz",
            "Mode 1: 32×8×24×8@50.73Hz",
            "Mode 2: 256×192@50.73Hz",
            "Mode 3",
        };
        // The index needs no check here because setMode refuses values outside 0 to 3.
        return modeTexts[mode];
    }
    return VisibleAreaRenderer::getPropertyValue(propertyName);
}

void Pk8000Renderer::setScreenMemoryBank(int index, Ram* ram)
{
    if (index < 0 || index >= bankCount)
        return;
    bankRams[index] = ram;
    // The buffer's address is kept, so the memory must not move its buffer while it is attached.
    banks[index] = ram ? ram->getBuffer() : nullptr;
}

void Pk8000Renderer::setScreenBank(int bank)
{
    if (bank >= 0 && bank < bankCount)
        screenBank = bank;
}

const uint8_t* Pk8000Renderer::videoBank() const
{
    return banks[screenBank] ? banks[screenBank] : noMemory;
}

// --- The registers ----------------------------------------------------------

void Pk8000Renderer::setMode(int newMode)
{
    if (newMode < 0 || newMode > 3)
        return;
    mode = newMode;
    narrowLine = mode == 0 || mode == 3;
    const int active = narrowLine ? narrowActiveClocks : wideActiveClocks;
    const uint64_t master = theEmulation ? static_cast<uint64_t>(theEmulation->getFrequency()) : 0;
    // Multiplying before dividing keeps the fraction of a pixel's ticks that dividing first would
    // drop. A step already added to the clock keeps its old length; the new lengths count from the
    // next one.
    activeTicks = master * static_cast<uint64_t>(active) / pixelClock;
    restTicks = master * static_cast<uint64_t>(lineClocks - active) / pixelClock;
    leftOffset = narrowLine ? narrowLeftOffset : wideLeftOffset;
}

int Pk8000Renderer::historyPos() const
{
    // A write that a mode change let run past the line's end counts at its end.
    uint64_t now = theEmulation ? theEmulation->getCurClock() : lineStartTime;
    // Counts pixels since the end of the previous line's active part, so a line's history runs
    // through the rest part first and the active part after it. The comparison keeps the unsigned
    // subtraction from wrapping when the time is not past the line's start.
    uint64_t p = now > lineStartTime ? (now - lineStartTime) / pixelTicks : 0;
    return static_cast<int>(std::min<uint64_t>(p, lineClocks)) + leftOffset;
}

void Pk8000Renderer::setColors(int fg, int bg)
{
    fgColor = pk8000Palette[fg & (paletteSize - 1)];
    bgColor = pk8000Palette[bg & (paletteSize - 1)];
    colorHistory.set(historyPos(), Colors{fgColor, bgColor});
}

void Pk8000Renderer::setBlanking(bool on)
{
    blanking = on;
    markHistory.set(historyPos(), on ? MARK_BLANKED : MARK_NORMAL);
}

void Pk8000Renderer::writeMode1Color(int index, uint8_t value)
{
    // The table is reachable only while the picture is blanked; the eight
    // positions before the write show the character's background.
    if (!blanking)
        return;
    mode1Color[index & (colorTableSize - 1)] = value;
    const int pos = historyPos();
    // The order matters, since setting a position drops the runs from there on. After writes at
    // positions 100 and 104, the second call for 96 removes the blanked run at 100, and the
    // background shows without a gap from 92 to 103.
    markHistory.set(pos - charWidth, MARK_COLOR_WRITE);
    markHistory.set(pos, MARK_BLANKED);
}

void Pk8000Renderer::setSymGenBase(uint16_t base)
{
    // A line is drawn with a single base, so a write early enough changes the whole line under
    // way. A later one waits in pendingSymGenBase until runStep takes it over for the next line.
    pendingSymGenBase = base;
    if (historyPos() < lineClocks)
        symGenBase = base;
}

// --- The raster -------------------------------------------------------------

void Pk8000Renderer::startLine()
{
    colorHistory.start(Colors{fgColor, bgColor});
    markHistory.start(blanking ? MARK_BLANKED : MARK_NORMAL);
}

void Pk8000Renderer::runStep()
{
    if (!inActivePart) {
        // The frame interrupt is raised as the active part of this line begins, before the line is
        // drawn.
        if (lineCounter == retraceLine && platform && platform->getCore())
            platform->getCore()->vrtc(true);
        clock += activeTicks;
        inActivePart = true;
        if (cpuWaits)
            cpuWaits->setModeFlag(narrowLine);
        return;
    }
    const uint64_t now = clock;
    // Must come before the symGenBase update and startLine below, which replace the state this
    // line is drawn from.
    renderLine(lineCounter);
    if (++lineCounter >= linesPerFrame) {
        lineCounter = 0;
        // Comes after the last line is drawn and before the first line of the next frame, so
        // updateGeometry never changes the row layout in the middle of a frame.
        renderFrame();
    }
    // The new line's positions count from here, the end of the active part, and not from the start
    // of the next one.
    lineStartTime = now;
    symGenBase = pendingSymGenBase;
    startLine();
    clock += restTicks;
    inActivePart = false;
    if (cpuWaits)
        cpuWaits->setModeFlag(false);
}

// --- Drawing ----------------------------------------------------------------

void Pk8000Renderer::updateGeometry()
{
    frameHasBorder = visibleArea;
    if (visibleArea) {
        frameWidth = borderFrameWidth;
        frameHeight = borderFrameHeight;
        frameAspectRatio = borderAspectRatio;
        frameOffsetX = mode == 0 ? borderFrameOffsetNarrow : borderFrameOffsetWide;
        // renderLine fills just the first rasterRows rows, so the rows below are blackened here;
        // the buffer may still hold an older frame of another shape.
        std::fill(rasterBuffer + rasterRows * frameWidth, rasterBuffer + frameHeight * frameWidth, black);
    } else {
        frameWidth = mode == 0 ? narrowPictureWidth : widePictureWidth;
        frameHeight = pictureRows;
        frameAspectRatio = pictureAspectRatio;
        frameOffsetX = 0;
    }
}

void Pk8000Renderer::renderFrame()
{
    if (!pixels) {
        // The buffers have the size of the bordered frame whatever the current shape, so they can
        // trade places by pointer and need no new allocation when the shape changes.
        bufSize = prevBufSize = borderFrameWidth * borderFrameHeight;
        pixels = new uint32_t[bufSize]();
        prevPixels = new uint32_t[prevBufSize]();
    }
    // The frame just built is handed out as it is, and the buffer of the
    // frame before the previous one takes the next.
    swapBuffers();
    std::swap(pixels, rasterBuffer);
    width = frameWidth;
    height = frameHeight;
    aspectRatio = frameAspectRatio;
    updateGeometry();
}

void Pk8000Renderer::renderLine(int line)
{
    const int n = line - firstRasterLine;
    if (n < 0 || n >= rasterRows)
        return;
    const int y = line - firstPictureLine;
    const bool inPicture = y >= 0 && y < pictureRows;
    if (frameHasBorder) {
        uint32_t* row = rasterBuffer + n * frameWidth;
        std::fill(row, row + frameOffsetX, black);
        // Mode 3 has no picture: with a border its lines are drawn as border, without one they are
        // filled with the current background.
        if (inPicture && mode <= 2)
            drawPicture(row, y);
        else
            drawBorder(row);
    } else if (inPicture) {
        uint32_t* row = rasterBuffer + y * frameWidth;
        if (mode == 3)
            std::fill(row, row + frameWidth, bgColor);
        else
            drawPicture(row, y);
    }
}

void Pk8000Renderer::drawBorder(uint32_t* row)
{
    // Frame column x shows history position 59 + x, so a background set at position 159 appears
    // from column 100 on.
    colorHistory.forEachRun(colorHistoryShift + frameOffsetX, colorHistoryShift + frameWidth,
                            [row](int first, int end, const Colors& colors) {
                                std::fill(row + first - colorHistoryShift, row + end - colorHistoryShift, colors.bg);
                            });
}

void Pk8000Renderer::drawPicture(uint32_t* row, int y)
{
    // A mode changed within the frame may draw a wider line than its shape
    // holds: the part that does not fit is cut off.
    const int pictureWidth = mode == 0 ? narrowPictureWidth : widePictureWidth;
    // A borderless frame begun in mode 0 has 240 columns; a mode 1 line in it is drawn into
    // scratch at 256 pixels, and the first 240 are copied.
    const int room = frameWidth - frameOffsetX;
    uint32_t scratch[widePictureWidth];
    uint32_t* out = pictureWidth > room ? scratch : row + frameOffsetX;
    if (mode == 0)
        drawTextLine(out, y);
    else if (mode == 1)
        drawColorTextLine(out, y);
    else
        drawGraphicsLine(out, y);
    if (out == scratch)
        std::copy(scratch, scratch + room, row + frameOffsetX);
}

void Pk8000Renderer::drawTextLine(uint32_t* out, int y)
{
    const uint8_t* bank = videoBank();
    const int r = y >> 3, s = y & 7;
    // Rows lie 64 bytes apart although 40 are shown. For y = 13, r is 1 and s is 5: the codes
    // start at base + 64, and code 41 hex takes its glyph byte from symGenBase + 20D.
    const int text = (txtBufBase & textBaseMask) + r * textRowBytes;
    const int first = colorHistoryShift + frameOffsetX;
    // Foreground and background as the beam found them, run by run: most
    // lines are one run and are drawn cell by cell in its colours.
    Colors only{};
    int runs = 0;
    colorHistory.forEachRun(first, first + narrowPictureWidth, [&](int, int, const Colors& colors) {
        only = colors;
        ++runs;
    });
    if (runs == 1) {
        for (int k = 0; k < textColumns; ++k) {
            const uint8_t ch = bank[(text + k) & bankMask];
            const uint8_t glyph = bank[(symGenBase + ch * glyphBytes + s) & bankMask];
            drawCell<textCharWidth>(out + k * textCharWidth, glyph, only.fg, only.bg);
        }
        return;
    }
    uint8_t glyphs[textColumns];
    // Fetched once before the runs are painted, since a colour change can fall inside a cell and
    // two runs then need the same glyph byte.
    for (int k = 0; k < textColumns; ++k)
        glyphs[k] = bank[(symGenBase + bank[(text + k) & bankMask] * glyphBytes + s) & bankMask];
    colorHistory.forEachRun(first, first + narrowPictureWidth, [&](int from, int end, const Colors& colors) {
        for (int x = from - first; x < end - first; ++x) {
            const int bit = 7 - x % textCharWidth;
            out[x] = (glyphs[x / textCharWidth] >> bit) & 1 ? colors.fg : colors.bg;
        }
    });
}

void Pk8000Renderer::drawColorTextLine(uint32_t* out, int y)
{
    const uint8_t* bank = videoBank();
    const int r = y >> 3, s = y & 7;
    const int text = txtBufBase + r * colorTextColumns;
    uint32_t cellBackground[colorTextColumns];
    for (int k = 0; k < colorTextColumns; ++k) {
        const uint8_t ch = bank[(text + k) & bankMask];
        // Codes 64 to 71 share entry 8, whose low nibble is the foreground and high nibble the
        // background.
        const uint8_t colors = mode1Color[ch / charsPerColorEntry];
        const uint8_t glyph = bank[(symGenBase + ch * glyphBytes + s) & bankMask];
        const uint32_t fg = pk8000Palette[colors & 0x0F];
        const uint32_t bg = pk8000Palette[colors >> 4];
        // Kept for the marks below, which may have to repaint part of a cell in its own
        // background.
        cellBackground[k] = bg;
        drawCell<charWidth>(out + k * charWidth, glyph, fg, bg);
    }
    // Without blanking or a colour write on this line, the cells stand as drawn and the pass over
    // the pixels is skipped. Modes 0 and 2 do not consult the marks.
    if (markHistory.getRunCount() == 1 && markHistory.lastValue() == MARK_NORMAL)
        return;
    const int first = markHistoryShift + frameOffsetX;
    markHistory.forEachRun(first, first + widePictureWidth, [&](int from, int end, uint8_t mark) {
        for (int x = from - first; x < end - first; ++x) {
            if (mark == MARK_BLANKED)
                out[x] = pk8000Palette[whiteEntry];
            else if (mark == MARK_COLOR_WRITE)
                out[x] = cellBackground[x / charWidth];
        }
    });
}

void Pk8000Renderer::drawGraphicsLine(uint32_t* out, int y)
{
    const uint8_t* bank = videoBank();
    const int r = y >> 3, s = y & 7, third = y >> thirdShift;
    // In this mode symGenBase locates the character codes, not the glyphs. For y = 100, third is 1
    // and r is 12, so the row starts at 256 + 4 * 32 = 384.
    const int names = symGenBase + third * nameTableThird + (r & 7) * colorTextColumns;
    const int patterns = grBufBase + third * patternTableThird + s;
    const int colorBytes = colBufBase + third * patternTableThird + s;
    for (int k = 0; k < colorTextColumns; ++k) {
        const uint8_t name = bank[(names + k) & bankMask];
        // Pattern and colour bytes share one offset in their tables: at y = 100 name 3 uses 2048 +
        // 4 + 24 = 2076 in both. Each third thus has its own 256 patterns, with a colour pair for
        // each 8-pixel row.
        const uint8_t pattern = bank[(patterns + name * glyphBytes) & bankMask];
        const uint8_t colors = bank[(colorBytes + name * glyphBytes) & bankMask];
        drawCell<charWidth>(out + k * charWidth, pattern, pk8000Palette[colors & 0x0F], pk8000Palette[colors >> 4]);
    }
}
