/*
 * Supplies what the base renderer leaves to the machine: glyph tables, colours and attribute
 * timing. Each mode change, from the constructor, the toggle or a mode number, goes through
 * setColorMode, so the colour flag and the three from-next-character flags cannot drift apart.
 */
#include "machines/apogey/ApogeyRenderer.h"

#include "devices/PixelColors.h"

using namespace pixel;

namespace {
// The order must match monoWord and colorWord, the numbers by which a mode is reported and chosen.
const char* const colorModeWords[] = {"mono", "color"};
constexpr int monoWord = 0;
constexpr int colorWord = 1;
} // namespace

ApogeyRenderer::ApogeyRenderer()
{
    useRkFamilyFont();
    ltenFromNextChar = false;
    reverseEnabled = true;
    nameColorModes(colorModeWords);
    setColorMode(true);
}

int ApogeyRenderer::colorModeNumber() const
{
    return colorMode ? colorWord : monoWord;
}

void ApogeyRenderer::chooseColorMode(int number)
{
    setColorMode(number == colorWord);
}

void ApogeyRenderer::toggleColorMode()
{
    setColorMode(!colorMode);
}

void ApogeyRenderer::setColorMode(bool color)
{
    colorMode = color;
    // The colour set takes each cell's attributes as they are; the monochrome
    // one latches them with the next character.
    reverseFromNextChar = !color;
    highlightFromNextChar = !color;
    gpaFromNextChar = !color;
}

const uint8_t* ApogeyRenderer::fontFor(bool, bool, bool)
{
    return fontBankOf(font, fontSize, mainFontBankSize);
}

const uint8_t* ApogeyRenderer::altFontFor(bool, bool, bool)
{
    return fontBankOf(altFont, altFontSize, altFontBankSize);
}

uint32_t ApogeyRenderer::fgColorFor(bool gpa0, bool gpa1, bool highlight)
{
    if (!colorMode)
        return highlight ? white : grey;
    // A set attribute removes its gun: gpa0 alone leaves green and red, which is yellow, and all
    // three give black.
    return (gpa0 ? 0 : blue) | (gpa1 ? 0 : green) | (highlight ? 0 : red);
}

uint32_t ApogeyRenderer::bgColorFor(bool, bool, bool)
{
    return black;
}
