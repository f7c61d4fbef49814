#include "machines/lvov/LvovRenderer.h"

#include <algorithm>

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
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "screenMemory") {
        Ram* ram = nullptr;
        if (!borrowObject(values[0], ram))
            return false;
        screenMemory = ram->getBuffer();
        screenMemorySize = ram->getSize();
        return true;
    }
    if (propertyName == "visibleArea")
        return parseYesNo(values[0], visibleArea);
    return false;
}

std::string LvovRenderer::getPropertyValue(const std::string& propertyName)
{
    if (propertyName == "visibleArea")
        return yesNo(visibleArea);
    if (propertyName == "crtMode")
        return "256×256@48.83Hz";
    return EmuObject::getPropertyValue(propertyName);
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
    return lvovPalette[r * 4 + g * 2 + b];
}

void LvovRenderer::renderFrame()
{
    swapBuffers();
    if (visibleArea) {
        width = visibleWidth;
        height = visibleHeight;
        aspectRatio = visibleAspect;
        std::fill(pixels, pixels + width * height, 0u);
        drawScreen(pixels + visibleTop * width + visibleLeft, width);
    } else {
        width = screenWidth;
        height = screenHeight;
        aspectRatio = screenAspect;
        drawScreen(pixels, width);
    }
}

void LvovRenderer::drawScreen(uint32_t* origin, int stride) const
{
    // Without the whole video memory there is nothing to draw from: black.
    if (!screenMemory || screenMemorySize < screenBytes) {
        for (int y = 0; y < screenHeight; ++y)
            std::fill(origin + y * stride, origin + y * stride + screenWidth, 0u);
        return;
    }
    const uint32_t colours[4] = {colourOf(0, paletteReg), colourOf(1, paletteReg), colourOf(2, paletteReg),
                                 colourOf(3, paletteReg)};
    const uint8_t* source = screenMemory;
    for (int y = 0; y < screenHeight; ++y) {
        uint32_t* out = origin + y * stride;
        for (int x = 0; x < bytesPerLine; ++x) {
            const uint8_t b = *source++;
            for (int k = 0; k < 4; ++k)
                *out++ = colours[bit(b, 7 - k) << 1 | bit(b, 3 - k)];
        }
    }
}
