/*
 * Supplies the two hooks that SpecBitmapRenderer draws with: currentInputs names the video memory
 * and mode to draw from, and drawColumn turns one byte-column into pixels. The base class compares
 * the inputs with those it kept and calls drawColumn just for the columns to repaint. The mode
 * flag therefore only has to be stored, and the next frame picks it up as in.mode.
 */
#include "machines/spec/EurekaRenderer.h"

#include <algorithm>

#include "bus/Ram.h"
#include "core/PropertyParsers.h"

namespace {
constexpr uint32_t grey = 0xC0C0C0;
constexpr uint32_t black = 0x000000;
// By a pair's two bits.
constexpr uint32_t eurekaPalette[4] = {0x000000, 0x0000FF, 0xFF0000, 0x00FF00};
} // namespace

bool EurekaRenderer::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (SpecBitmapRenderer::setProperty(propertyName, values))
        return true;
    if (propertyName == "videoRam") {
        return borrowObject(values[0], videoRam);
    }
    return false;
}

std::string EurekaRenderer::getPropertyValue(const std::string& propertyName)
{
    if (propertyName == "crtMode")
        return colorMode ? "Color 384×256@50.08Hz" : "Mono 384×256@50.08Hz";
    return SpecBitmapRenderer::getPropertyValue(propertyName);
}

SpecBitmapRenderer::Inputs EurekaRenderer::currentInputs() const
{
    Inputs in;
    in.mode = colorMode;
    // Without a memory the size stays 0, and drawColumn then draws every line dark.
    if (videoRam) {
        in.video = videoRam->getBuffer();
        in.size = std::min(videoRam->getSize(), static_cast<int>(videoBytes));
    }
    return in;
}

void EurekaRenderer::drawColumn(const Inputs& in, uint32_t* top, int stride, int c)
{
    // A video memory smaller than the screen shows its bytes; the rest is dark.
    const int first = c * screenHeight;
    for (int y = 0; y < screenHeight; ++y) {
        uint32_t* out = top + y * stride;
        const int offset = first + y;
        const unsigned bits = offset < in.size ? in.video[offset] : 0;
        if (in.mode) {
            // Byte 1B is 00 01 10 11, so its pairs come out black, blue, red and green, each two
            // pixels wide.
            for (int pair = 0; pair < 4; ++pair)
                out[2 * pair] = out[2 * pair + 1] = eurekaPalette[bits >> (6 - 2 * pair) & 3];
        } else {
            for (int x = 0; x < 8; ++x)
                out[x] = bits >> (7 - x) & 1 ? grey : black;
        }
    }
}
