/*
 * Fills in what the shared 8275 renderer leaves to the machine: the constructor sets the font and
 * the attribute timing, and the four overrides ignore their flags, so neither glyphs nor colours
 * depend on the attributes.
 */
#include "machines/mikrosha/MikroshaRenderer.h"

#include "devices/PixelColors.h"

using namespace pixel;

MikroshaRenderer::MikroshaRenderer()
{
    useRkFamilyFont();
    ltenFromNextChar = false;
    reverseFromNextChar = true;
    highlightFromNextChar = true;
    gpaFromNextChar = true;
    reverseEnabled = false;
}

const uint8_t* MikroshaRenderer::fontFor(bool, bool, bool)
{
    return fontBankOf(font, fontSize, mainFontBankSize);
}

const uint8_t* MikroshaRenderer::altFontFor(bool, bool, bool)
{
    return fontBankOf(altFont, altFontSize, altFontBankSize);
}

uint32_t MikroshaRenderer::fgColorFor(bool, bool, bool)
{
    return grey;
}

uint32_t MikroshaRenderer::bgColorFor(bool, bool, bool)
{
    return black;
}
