#include "machines/vector/VectorRenderer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "bus/Ram.h"
#include "core/Emulation.h"
#include "core/LogStream.h"
#include "core/Platform.h"
#include "core/PlatformCore.h"
#include "core/PropertyParsers.h"

namespace {

// What the picture shows until a "memory" is set: planes of zeros.
const uint8_t noMemory[VectorRenderer::memorySize] = {};

constexpr int planeAddrs[] = {0x8000, 0xA000, 0xC000, 0xE000};
constexpr int columnClocks = 16; // 8 pixels of 2 clocks each

// A plane byte spread to one bit a nibble, its bit 7 (the leftmost pixel) in
// the lowest nibble, so that four planes combine into eight 4-bit indices.
constexpr std::array<uint32_t, 256> spreadTable = [] {
    std::array<uint32_t, 256> table{};
    for (int value = 0; value < 256; ++value)
        for (int pixel = 0; pixel < 8; ++pixel)
            if (value & (0x80 >> pixel))
                table[value] |= 1u << (4 * pixel);
    return table;
}();

// The two planes that make each half of a 512-mode pixel pair.
constexpr int lowPlaneBits = 0x3;   // C000 << 1 | E000: the even clock
constexpr int highPlaneBits = 0xC;  // 8000 << 3 | A000 << 2: the odd clock

const char* const mode256Text = "256\u00d7256@50.08Hz";
const char* const mode512Text = "512\u00d7256@50.08Hz";

// The frame without the visible area is the whole picture, raster lines
// 40-295: BASIC writes its first text line at the picture's very top.
constexpr int frameFirstRow = VectorRenderer::firstPictureLine - VectorRenderer::firstStoredLine;
constexpr int frameFirstColumn = VectorRenderer::firstPictureClock - VectorRenderer::firstStoredClock;
constexpr int debugBeamLag = 301;
constexpr double pictureAspect = 27.0 / 44.0;
constexpr double rasterAspect = 288.0 * 4.0 / 3.0 / 626.0;

} // namespace

VectorRenderer::VectorRenderer()
    : memory(noMemory)
{
    for (Raster& raster : rasters) {
        raster.pixels.reset(new uint32_t[storedClocks * storedLines]());
        raster.keys.reset(new LineKey[storedLines]);
    }
    int64_t master = theEmulation ? theEmulation->getFrequency() : 0;
    if (master % pixelFrequency != 0)
        logStream << "VectorRenderer: the master clock should be a multiple of 12 MHz, the raster runs off it\n";
    pixelTicks = static_cast<int>(std::max<int64_t>(1, master / pixelFrequency));
    frameStart = clock;
    bufSize = prevBufSize = storedClocks * storedLines;
    pixels = new uint32_t[bufSize]();
    prevPixels = new uint32_t[prevBufSize]();
    width = pictureWidth;
    height = pictureHeight;
    aspectRatio = pictureAspect;
}

bool VectorRenderer::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (VisibleAreaRenderer::setProperty(propertyName, values))
        return true;
    if (propertyName == "memory") {
        // The four planes sit in the top half of a 64 KiB memory.
        Ram* ram = findObjectAs<Ram>(values[0]);
        if (!ram || ram->getSize() < memorySize)
            return false;
        setMemory(ram);
        return true;
    }
    return false;
}

std::string VectorRenderer::getPropertyValue(const std::string& propertyName)
{
    if (propertyName == "crtMode")
        return latchedMode512 ? mode512Text : mode256Text;
    return VisibleAreaRenderer::getPropertyValue(propertyName);
}

std::string VectorRenderer::getDebugInfo()
{
    renderUpTo(theEmulation->getCurClock());
    // The beam as the debugger shows it, 301 clocks behind the rendered position.
    int beam = (rasterPos + frameClocks - debugBeamLag) % frameClocks;
    return "CRT:\nL:" + std::to_string(beam / lineClocks) + " P:" + std::to_string(beam % lineClocks) + "\n";
}

void VectorRenderer::setMemory(Ram* ram)
{
    memory = ram ? ram->getBuffer() : noMemory;
}

uint32_t VectorRenderer::colorOf(uint8_t value)
{
    uint32_t r = value & 7;
    uint32_t g = (value >> 3) & 7;
    uint32_t b = value >> 6;
    uint32_t red = (r << 5) | (r << 2) | (r >> 1);
    uint32_t green = (g << 5) | (g << 2) | (g >> 1);
    uint32_t blue = b * 0x55;
    return red << 16 | green << 8 | blue;
}

inline uint32_t VectorRenderer::columnIndices(int column, int pictureRow) const
{
    const int offset = column * 256 + pictureRow;
    return spreadTable[memory[planeAddrs[0] + offset]] << 3 | spreadTable[memory[planeAddrs[1] + offset]] << 2 |
           spreadTable[memory[planeAddrs[2] + offset]] << 1 | spreadTable[memory[planeAddrs[3] + offset]];
}

inline int VectorRenderer::indexAt(uint32_t indices, int i) const
{
    int nibble = static_cast<int>(indices >> (4 * ((i >> 1) & 7))) & 15;
    if (!mode512)
        return nibble;
    return nibble & ((i & 1) ? highPlaneBits : lowPlaneBits);
}

inline void VectorRenderer::drawColumn512(uint32_t* out, uint32_t indices) const
{
#pragma GCC unroll 8
    for (int pixel = 0; pixel < 8; ++pixel) {
        const uint32_t nibble = indices >> (4 * pixel);
        out[2 * pixel] = palette[nibble & lowPlaneBits];
        out[2 * pixel + 1] = palette[nibble & highPlaneBits];
    }
}

inline void VectorRenderer::drawColumn256(uint32_t* out, uint32_t indices) const
{
#pragma GCC unroll 8
    for (int pixel = 0; pixel < 8; ++pixel) {
        // A 256-mode pixel is two clocks wide.
        const uint64_t pair = palette[(indices >> (4 * pixel)) & 15] * 0x100000001ull;
        std::memcpy(out + 2 * pixel, &pair, sizeof pair);
    }
}

void VectorRenderer::renderAhead(int pixelClocks)
{
    renderUpTo(theEmulation->getCurClock() + static_cast<uint64_t>(pixelClocks) * static_cast<uint64_t>(pixelTicks));
}

void VectorRenderer::setPalette(uint8_t value)
{
    // The entry written is the one being shown when the write lands.
    renderAhead(paletteDelay);
    const uint32_t color = colorOf(value);
    if (palette[currentColorIndex] == color)
        return;
    palette[currentColorIndex] = color;
    ++paletteVersion;
}

void VectorRenderer::setMode512(bool on)
{
    renderAhead(modeDelay);
    mode512 = on;
}

void VectorRenderer::syncBeforeRamWrite()
{
    renderAhead(ramWriteDelay);
}

void VectorRenderer::setBorderColor(int index)
{
    renderAhead(borderDelay);
    borderColor = index & 15;
}

void VectorRenderer::setScroll(uint8_t value)
{
    renderAhead(scrollDelay);
    scroll = value;
}

void VectorRenderer::renderUpTo(uint64_t time)
{
    if (time <= frameStart)
        return;
    uint64_t target = (time - frameStart) / static_cast<uint64_t>(pixelTicks) + frameStartPos;
    if (target <= static_cast<uint64_t>(rasterPos))
        return;
    // The last clocks of a frame that ran long all count as its last one.
    bool capped = target > static_cast<uint64_t>(lastRasterPos);
    int pos = capped ? lastRasterPos : static_cast<int>(target);
    int endLine = capped ? frameLines - 1 : pos / lineClocks;
    int endClock = capped ? lineClocks - 1 : pos % lineClocks;
    if (!scrollLatched && (pos > scrollLatchPos || capped)) {
        latchedScroll = scroll;
        scrollLatched = true;
    }
    int line = rasterPos / lineClocks;
    int from = rasterPos % lineClocks;
    for (; line < endLine; ++line, from = 0)
        renderLinePart(line, from, lineClocks);
    renderLinePart(endLine, from, endClock);
    rasterPos = pos;
}

void VectorRenderer::renderLinePart(int line, int from, int to)
{
    if (line >= firstStoredLine)
        renderSegment(line, from, to);
    else
        currentColorIndex = borderColor;
}

void VectorRenderer::fill(uint32_t* row, int from, int to, uint32_t color)
{
    if (from >= to)
        return;
    uint32_t* out = row + (from - firstStoredClock);
    int count = to - from;
    // Two pixels a store: the border is a quarter of the raster.
    if (reinterpret_cast<uintptr_t>(out) & 4) {
        *out++ = color;
        --count;
    }
    const uint64_t pair = color * 0x100000001ull;
    auto* pairs = reinterpret_cast<uint64_t*>(out);
    for (int i = 0; i < count / 2; ++i)
        pairs[i] = pair;
    if (count & 1)
        out[count - 1] = color;
}

void VectorRenderer::renderWholeLine(int line)
{
    const int storedLine = line - firstStoredLine;
    LineKey& key = rasters[0].keys[storedLine];
    const bool picture = line >= firstPictureLine && line <= lastPictureLine;
    uint32_t columns[pictureColumns] = {};
    if (picture) {
        const int pictureRow = (latchedScroll + firstPictureLine - line) & 0xFF;
        for (int column = 0; column < pictureColumns; ++column) {
            const int offset = column * 256 + pictureRow;
            columns[column] = uint32_t(memory[planeAddrs[0] + offset]) << 24 |
                              uint32_t(memory[planeAddrs[1] + offset]) << 16 |
                              uint32_t(memory[planeAddrs[2] + offset]) << 8 | memory[planeAddrs[3] + offset];
        }
    }
    if (key.valid && key.borderColor == borderColor && key.mode512 == mode512 &&
        key.paletteVersion == paletteVersion && std::memcmp(key.columns, columns, sizeof columns) == 0)
        return;
    key.valid = true;
    key.borderColor = borderColor;
    key.mode512 = mode512;
    key.paletteVersion = paletteVersion;
    std::memcpy(key.columns, columns, sizeof columns);

    uint32_t* row = rasters[0].pixels.get() + storedLine * storedClocks;
    const uint32_t border = palette[borderColor];
    if (!picture) {
        fill(row, firstStoredClock, lastStoredClock + 1, border);
        return;
    }
    fill(row, firstStoredClock, firstPictureClock, border);
    fill(row, lastPictureClock + 1, lastStoredClock + 1, border);
    uint32_t* out = row + (firstPictureClock - firstStoredClock);
    for (int column = 0; column < pictureColumns; ++column, out += columnClocks) {
        const uint32_t bytes = columns[column];
        const uint32_t indices = spreadTable[bytes >> 24] << 3 | spreadTable[(bytes >> 16) & 0xFF] << 2 |
                                 spreadTable[(bytes >> 8) & 0xFF] << 1 | spreadTable[bytes & 0xFF];
        if (mode512)
            drawColumn512(out, indices);
        else
            drawColumn256(out, indices);
    }
}

void VectorRenderer::renderSegment(int line, int from, int to)
{
    if (from <= firstStoredClock && to > lastStoredClock) {
        renderWholeLine(line);
        currentColorIndex = borderColor;
        return;
    }
    rasters[0].keys[line - firstStoredLine].valid = false;
    uint32_t* row = rasters[0].pixels.get() + (line - firstStoredLine) * storedClocks;
    const int first = std::max(from, firstStoredClock);
    const int end = std::min(to, lastStoredClock + 1);
    const uint32_t border = palette[borderColor];
    if (line < firstPictureLine || line > lastPictureLine) {
        fill(row, first, end, border);
        currentColorIndex = borderColor;
        return;
    }
    fill(row, first, std::min(end, firstPictureClock), border);
    const int pictureFirst = std::max(first, firstPictureClock);
    const int pictureEnd = std::min(end, lastPictureClock + 1);
    if (pictureFirst < pictureEnd)
        renderPicture(row, line, pictureFirst, pictureEnd);
    fill(row, std::max(first, lastPictureClock + 1), end, border);

    // The index on the output when the segment stops: a palette write lands
    // in that entry.
    if (to > firstPictureClock && to <= lastPictureClock + 1) {
        int i = to - 1 - firstPictureClock;
        int pictureRow = (latchedScroll + firstPictureLine - line) & 0xFF;
        int nibble = static_cast<int>(columnIndices(i >> 4, pictureRow) >> (4 * ((i >> 1) & 7))) & 15;
        currentColorIndex = nibble & ((i & 1) ? highPlaneBits : lowPlaneBits);
    } else {
        currentColorIndex = borderColor;
    }
}

void VectorRenderer::renderPicture(uint32_t* row, int line, int from, int to)
{
    const int pictureRow = (latchedScroll + firstPictureLine - line) & 0xFF;
    uint32_t* out = row + (from - firstStoredClock);
    int i = from - firstPictureClock;
    const int end = to - firstPictureClock;
    // The ragged start and end of a span go clock by clock; whole byte
    // columns in between are decoded once for their 16 clocks.
    for (; i < end && (i & (columnClocks - 1)); ++i)
        *out++ = palette[indexAt(columnIndices(i >> 4, pictureRow), i)];
    if (mode512) {
        for (; i + columnClocks <= end; i += columnClocks, out += columnClocks)
            drawColumn512(out, columnIndices(i >> 4, pictureRow));
    } else {
        for (; i + columnClocks <= end; i += columnClocks, out += columnClocks)
            drawColumn256(out, columnIndices(i >> 4, pictureRow));
    }
    for (; i < end; ++i)
        *out++ = palette[indexAt(columnIndices(i >> 4, pictureRow), i)];
}

void VectorRenderer::runStep()
{
    renderUpTo(clock);
    rasterPos = 0;
    scrollLatched = false;
    frameStart = clock;
    clock += static_cast<uint64_t>(frameClocks) * static_cast<uint64_t>(pixelTicks);
    finishFrame();
    if (platform && platform->getCore())
        platform->getCore()->vrtc(true);
    latchedMode512 = mode512;
    currentColorIndex = 0;
}

void VectorRenderer::updateGeometry()
{
    width = visibleArea ? storedClocks : pictureWidth;
    height = visibleArea ? storedLines : pictureHeight;
    aspectRatio = visibleArea ? rasterAspect : pictureAspect;
}

void VectorRenderer::convertRaster(const uint32_t* raster, uint32_t* out, int frameWidth)
{
    if (frameWidth == storedClocks) {
        std::memcpy(out, raster, sizeof(uint32_t) * storedClocks * storedLines);
        return;
    }
    for (int y = 0; y < pictureHeight; ++y)
        std::memcpy(out + y * pictureWidth, raster + (frameFirstRow + y) * storedClocks + frameFirstColumn,
                    sizeof(uint32_t) * pictureWidth);
}

void VectorRenderer::finishFrame()
{
    // The finished frame becomes the previous one; the new one is drawn over
    // the frame before it. The rasters turn with them: the one just drawn
    // is kept as the finished frame, and the oldest is drawn over.
    std::swap(rasters[1], rasters[2]);
    std::swap(rasters[0], rasters[1]);
    swapBuffers();
    std::swap(pendingCurrent, pendingPrev);
    pendingCurrent = rasters[1].pixels.get();
    updateGeometry();
}

void VectorRenderer::renderFrame()
{
    // A frame asked for before the raster is done shows the raster as far
    // as it is drawn.
    swapBuffers();
    std::swap(pendingCurrent, pendingPrev);
    pendingCurrent = nullptr;
    updateGeometry();
    convertRaster(rasters[0].pixels.get(), pixels, width);
}

CrtFrame VectorRenderer::getFrame()
{
    if (pendingCurrent) {
        convertRaster(pendingCurrent, pixels, width);
        pendingCurrent = nullptr;
    }
    if (pendingPrev) {
        // The previous frame has the size it was finished with.
        convertRaster(pendingPrev, prevPixels, prevWidth);
        pendingPrev = nullptr;
    }
    return CrtRenderer::getFrame();
}

void VectorRenderer::renderUpToNow()
{
    renderUpTo(theEmulation->getCurClock());
    renderFrame();
}
