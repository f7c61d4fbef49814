/*
 * Draws the colour graphics overlay on top of the 8275 text renderer, taking its glyphs from a RAM
 * instead of a fixed font. The constructor sets the cell format, setProperty supplies the glyph
 * memory, and customDrawLine turns one scan line of one character into four pixels. Those pixels
 * are either transparent, the attribute colour or a colour from the glyph.
 */
#include "machines/partner/PartnerMcpgRenderer.h"

#include "bus/Ram.h"
#include "core/PropertyParsers.h"

namespace {

constexpr uint32_t opaque = 0xFF000000;
constexpr uint32_t red = 0xFF0000;
constexpr uint32_t green = 0x00FF00;
constexpr uint32_t blue = 0x0000FF;
constexpr uint32_t transparent = 0;
constexpr int noGuns = 7;

constexpr int mcpgCharWidth = 4;
constexpr int mcpgGlyphBytes = 8;
constexpr int mcpgGlyphLineMask = 7;

// The colour of a pixel index: each clear bit lights its gun.
constexpr uint32_t indexColour(int index)
{
    // Index 6 has only bit 0 clear and gives opaque red, 0xFFFF0000.
    return opaque | ((index & 1) ? 0 : red) | ((index & 2) ? 0 : green) | ((index & 4) ? 0 : blue);
}

} // namespace

PartnerMcpgRenderer::PartnerMcpgRenderer()
{
    charWidth = mcpgCharWidth;
    fontCharStride = mcpgGlyphBytes;
    fontLineMask = mcpgGlyphLineMask;
    ltenFromNextChar = true;
    reverseFromNextChar = true;
    highlightFromNextChar = false;
    gpaFromNextChar = false;
    reverseEnabled = true;
    customDraw = true;
}

bool PartnerMcpgRenderer::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (Crt8275Renderer::setProperty(propertyName, values))
        return true;
    if (propertyName == "ram") {
        // A smaller memory would be read past its end.
        Ram* found = findObjectAs<Ram>(values[0]);
        // The size is checked once here because customDrawLine indexes the buffer without any
        // check.
        if (!found || found->getSize() < minRamSize)
            return false;
        ram = found->getBuffer();
        return true;
    }
    return false;
}

void PartnerMcpgRenderer::renderAltFrame()
{
    width = 0;
    height = 0;
}

uint32_t PartnerMcpgRenderer::fgColorFor(bool, bool, bool)
{
    return 0xFFFFFF;
}

uint32_t PartnerMcpgRenderer::bgColorFor(bool, bool, bool)
{
    return 0;
}

void PartnerMcpgRenderer::customDrawLine(uint32_t* linePixels, int chr, int fontLine, bool lit, bool blank,
                                         bool reverse, bool gpa0, bool gpa1, bool highlight)
{
    // Both attribute bits without highlight make the cell see-through, whatever its glyph holds.
    if (!highlight && gpa0 && gpa1) {
        for (int x = 0; x < mcpgCharWidth; ++x)
            linePixels[x] = transparent;
        return;
    }
    if (!ram)
        return;
    const int pos = (reverse ? reverseHalf : 0) + chr * mcpgGlyphBytes + (fontLine & mcpgGlyphLineMask);
    const uint8_t planeA = ram[pos];
    const uint8_t planeB = ram[pos + planeSize];
    // Each plane byte holds two 3-bit pixels, the left one in bits 5-3: 0x35 in plane A gives
    // indices 6 and 5, red then green.
    const int indices[mcpgCharWidth] = {(planeA >> 3) & 7, planeA & 7, (planeB >> 3) & 7, planeB & 7};
    const uint32_t attr = opaque | (highlight ? blue : 0) | (gpa1 ? green : 0) | (gpa0 ? red : 0);
    const bool attrLine = blank && !lit;
    // Index 7 lights no gun, so it shows the attribute colour rather than black.
    for (int x = 0; x < mcpgCharWidth; ++x)
        linePixels[x] = attrLine || indices[x] == noGuns ? attr : indexColour(indices[x]);
}
