/*
 * Turns video RAM bytes into pixels in two alternating frame buffers, redrawing in each one just
 * what changed since that buffer was last drawn. renderFrame swaps the buffers together with their
 * records, sets the frame size and decides between a full and a partial draw; drawScreen then
 * updates pixels and record side by side. The two records are compared at the end to find a frame
 * equal to the one before.
 */
#include "machines/lvov/LvovRenderer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "bus/Ram.h"
#include "core/PropertyParsers.h"

namespace {

// The pixel aspects: the screen's 256 x 256 and the television picture.
constexpr double screenAspect = 81.0 / 55.0;
constexpr double visibleAspect = 288.0 * 4.0 / 3.0 / 261.0;

constexpr int bit(uint8_t value, int n)
{
    return (value >> n) & 1;
}

// The codes of the four pixels of each byte, leftmost first.
struct PixelCodes {
    uint8_t code[256][4];
};

// Byte 0x81 gives the codes 2, 0, 0, 1: bit 7 is the high bit of pixel 0 and bit 0 the low bit of
// pixel 3.
constexpr PixelCodes makePixelCodes()
{
    PixelCodes codes{};
    for (int b = 0; b < 256; ++b)
        for (int k = 0; k < 4; ++k)
            codes.code[b][k] = static_cast<uint8_t>(bit(static_cast<uint8_t>(b), 7 - k) << 1 |
                                                    bit(static_cast<uint8_t>(b), 3 - k));
    return codes;
}

constexpr PixelCodes pixelCodes = makePixelCodes();

} // namespace

LvovRenderer::LvovRenderer()
{
    // Both buffers are made once, large enough for the television picture.
    bufSize = prevBufSize = visibleWidth * visibleHeight;
    pixels = new uint32_t[bufSize]();
    prevPixels = new uint32_t[prevBufSize]();
    width = prevWidth = screenWidth;
    height = prevHeight = screenHeight;
    aspectRatio = prevAspectRatio = screenAspect;
}

bool LvovRenderer::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (VisibleAreaRenderer::setProperty(propertyName, values))
        return true;
    if (propertyName == "screenMemory") {
        Ram* ram = nullptr;
        if (!borrowObject(values[0], ram))
            return false;
        // A memory too small for the screen is not taken: nothing would be
        // drawn from it.
        if (ram->getSize() < screenBytes)
            return false;
        screenMemory = ram->getBuffer();
        return true;
    }
    return false;
}

std::string LvovRenderer::getPropertyValue(const std::string& propertyName)
{
    if (propertyName == "crtMode")
        return "256×256@48.83Hz";
    return VisibleAreaRenderer::getPropertyValue(propertyName);
}

uint32_t LvovRenderer::colourOf(int code, uint8_t p)
{
    int r = 0, g = 0, b = 0;
    switch (code & 3) {
    case 0:
        r = !(bit(p, 3) ^ bit(p, 4));
        g = bit(p, 5);
        b = !(bit(p, 2) ^ bit(p, 6));
        break;
    case 1:
        r = !(bit(p, 0) ^ bit(p, 4));
        g = bit(p, 5);
        b = !bit(p, 6);
        break;
    case 2:
        r = bit(p, 4);
        g = !bit(p, 5);
        b = bit(p, 6);
        break;
    default:
        r = !bit(p, 4);
        g = !(bit(p, 1) ^ bit(p, 5));
        b = bit(p, 6);
        break;
    }
    // With p = 0, code 0 gives r = 1, g = 0, b = 1, so entry 5, 0xFF00FF; code 2 gives entry 2,
    // 0x00FF00.
    return lvovPalette[r * 4 + g * 2 + b];
}

void LvovRenderer::renderFrame()
{
    swapBuffers();
    // The records must swap whenever the buffers do, or changes would be judged against the wrong
    // picture and stale pixels would stay.
    std::swap(drawn, prevDrawn);
    uint32_t* origin = pixels;
    if (visibleArea) {
        width = visibleWidth;
        height = visibleHeight;
        aspectRatio = visibleAspect;
        // The first screen pixel is at 25 * 261 + 0 = 6525.
        origin = pixels + visibleTop * width + visibleLeft;
    } else {
        width = screenWidth;
        height = screenHeight;
        aspectRatio = screenAspect;
    }
    // The buffer holds the frame before last; when it was drawn the same way,
    // only the bytes that changed since are drawn again.
    const DrawnState state{screenMemory, paletteReg, visibleArea};
    // Another memory, palette or frame size can change the pixels of unchanged bytes, so comparing
    // bytes is not enough then.
    const bool whole = !drawn->valid || !(drawn->state == state);
    drawn->state = state;
    drawn->valid = true;
    if (whole || !screenMemory)
        std::fill(pixels, pixels + width * height, 0u);
    // Without video memory there is nothing to draw from: black.
    if (screenMemory)
        drawScreen(origin, width, whole);
    // This comes after drawScreen, which brings the record's bytes up to date for the comparison.
    if (showsPreviousPicture())
        samePictureAsBefore();
}

bool LvovRenderer::showsPreviousPicture() const
{
    return prevDrawn->valid && prevDrawn->state == drawn->state &&
           std::memcmp(prevDrawn->screen, drawn->screen, screenBytes) == 0;
}

void LvovRenderer::drawScreen(uint32_t* origin, int stride, bool whole)
{
    const uint32_t colours[4] = {colourOf(0, paletteReg), colourOf(1, paletteReg), colourOf(2, paletteReg),
                                 colourOf(3, paletteReg)};
    for (int y = 0; y < screenHeight; ++y) {
        const uint8_t* line = screenMemory + y * bytesPerLine;
        uint8_t* shadow = drawn->screen + y * bytesPerLine;
        if (!whole && std::memcmp(shadow, line, bytesPerLine) == 0)
            continue;
        uint32_t* out = origin + y * stride;
        // out moves on in the loop header so that a skipped byte still steps over its four pixels.
        for (int x = 0; x < bytesPerLine; ++x, out += 4) {
            if (!whole && shadow[x] == line[x])
                continue;
            const uint8_t* codes = pixelCodes.code[line[x]];
            for (int k = 0; k < 4; ++k)
                out[k] = colours[codes[k]];
        }
        // Copied only after the line is drawn, since the loop above still needs the old bytes to
        // tell which ones changed.
        std::memcpy(shadow, line, bytesPerLine);
    }
}
