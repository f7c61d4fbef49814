/*
 * Turns video bytes and their colour bytes into pixels, one column of eight pixels' width at a
 * time. currentInputs gathers the mode, both buffers and the usable size, and drawColumn paints
 * from them through two tables indexed by the colour byte. Those tables are rebuilt only when the
 * mode to draw differs from the one they were filled for.
 */
#include "machines/spec/SpecRenderer.h"

#include <algorithm>

#include "core/PropertyParsers.h"
#include "machines/spec/SpecVideoRam.h"

namespace {
// In the order of ColorMode; the two must change together.
const char* const colorModeWords[] = {"mono", "4color", "8color", "mx"};

constexpr uint32_t grey = 0xC0C0C0;
constexpr uint32_t black = 0x000000;

// By colour bits 7-6.
constexpr uint32_t fourColors[4] = {0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF};

// By colour bits 7, 6, 4 as (b7 << 2) | (b6 << 1) | b4: bit 7 takes away red,
// bit 6 green, bit 4 blue.
constexpr uint32_t eightColors[8] = {0xFFFFFF, 0xFFFF00, 0xFF00FF, 0xFF0000,
                                     0x00FFFF, 0x00FF00, 0x0000FF, 0x000000};

// By a nibble: bit 0 blue, bit 1 green, bit 2 red, bit 3 bright; 8 is grey.
constexpr uint32_t specMxPalette[16] = {0x000000, 0x0000C0, 0x00C000, 0x00C0C0, 0xC00000, 0xC000C0, 0xC0C000, 0xC0C0C0,
                                        0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
} // namespace

SpecRenderer::SpecRenderer()
{
    nameColorModes(colorModeWords);
}

bool SpecRenderer::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (SpecBitmapRenderer::setProperty(propertyName, values))
        return true;
    if (propertyName == "screenMemory") {
        // Only a SpecVideoRam has the colour bytes this renderer reads.
        return borrowObject(values[0], videoRam);
    }
    return false;
}

std::string SpecRenderer::getPropertyValue(const std::string& propertyName)
{
    if (propertyName == "crtMode")
        return "384×256@50.08Hz";
    return SpecBitmapRenderer::getPropertyValue(propertyName);
}

void SpecRenderer::toggleColorMode()
{
    // COLOR_MX is the last mode, so the remainder runs over the other three: from 2 the step gives
    // 3 % 3 = 0, "mono".
    if (colorMode != COLOR_MX)
        colorMode = (colorMode + 1) % COLOR_MX;
}

void SpecRenderer::fillColorTables()
{
    tablesMode = colorMode;
    for (int color = 0; color < 256; ++color) {
        uint32_t& lit = litColors[color];
        uint32_t& unlit = unlitColors[color];
        unlit = black;
        switch (colorMode) {
        case COLOR_4:
            lit = fourColors[color >> 6];
            break;
        case COLOR_8:
            // Colour 0x90 has 2 in bits 7-6 and 1 in bit 4, which makes index 5, green.
            lit = eightColors[(color >> 6) << 1 | (color >> 4 & 1)];
            break;
        case COLOR_MX:
            lit = specMxPalette[color >> 4];
            unlit = specMxPalette[color & 0x0F];
            break;
        default:
            lit = grey;
            break;
        }
    }
}

SpecBitmapRenderer::Inputs SpecRenderer::currentInputs() const
{
    Inputs in;
    in.mode = colorMode;
    if (videoRam) {
        in.video = videoRam->getBuffer();
        in.colors = videoRam->getColorBuffer();
        // Limits a larger memory to the screen's bytes, and keeps drawColumn from reading past the
        // end of a smaller one.
        in.size = std::min(videoRam->getSize(), static_cast<int>(videoBytes));
    }
    return in;
}

void SpecRenderer::drawColumn(const Inputs& in, uint32_t* top, int stride, int c)
{
    if (tablesMode != in.mode)
        fillColorTables();
    // A video RAM smaller than the screen shows its bytes; the rest is dark.
    const int first = c * screenHeight;
    for (int y = 0; y < screenHeight; ++y) {
        uint32_t* out = top + y * stride;
        const int offset = first + y;
        if (offset >= in.size) {
            std::fill(out, out + 8, black);
            continue;
        }
        const unsigned bits = in.video[offset];
        const uint32_t unlit = unlitColors[in.colors[offset]];
        const uint32_t flip = litColors[in.colors[offset]] ^ unlit;
        // The mask is all ones for a set bit and 0 for a clear one, so the XOR yields the lit or
        // the unlit colour without a branch. Bit 7 is the leftmost pixel: 0x80 lights x = 0 alone.
        for (int x = 0; x < 8; ++x)
            out[x] = unlit ^ (flip & (0u - (bits >> (7 - x) & 1u)));
    }
}
