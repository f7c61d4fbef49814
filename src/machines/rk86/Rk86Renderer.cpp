/*
 * Chooses glyphs and colours for the 8275 renderer: the constructor fixes the attribute timing,
 * then the colour mode decides what the attribute lines do to the foreground.
 */
#include "machines/rk86/Rk86Renderer.h"

#include "devices/PixelColors.h"

using namespace pixel;

namespace {
const char* const colorModeWords[] = {"mono", "color1", "color2"};
} // namespace

Rk86Renderer::Rk86Renderer()
{
    useRkFamilyFont();
    ltenFromNextChar = false;
    reverseFromNextChar = false;
    highlightFromNextChar = true;
    gpaFromNextChar = true;
    reverseEnabled = true;
    nameColorModes(colorModeWords);
}

void Rk86Renderer::toggleColorMode()
{
    colorMode = (colorMode + 1) % colorModeCount;
}

const uint8_t* Rk86Renderer::fontFor(bool, bool, bool)
{
    return font;
}

const uint8_t* Rk86Renderer::altFontFor(bool, bool, bool)
{
    return altFont;
}

uint32_t Rk86Renderer::fgColorFor(bool gpa0, bool gpa1, bool highlight)
{
    switch (colorMode) {
    case COLOR_1: {
        uint32_t color = (gpa0 ? green : 0) | (gpa1 ? blue : 0) | (highlight ? red : 0);
        // No attribute mixes to 0, which would be invisible on black; gpa0 with highlight gives
        // green plus red, yellow.
        return color ? color : grey;
    }
    case COLOR_2:
        // With only gpa0 set, red drops out and green plus blue leave cyan.
        return (gpa0 ? 0 : red) | (gpa1 ? 0 : green) | (highlight ? 0 : blue);
    default:
        return grey;
    }
}

uint32_t Rk86Renderer::bgColorFor(bool, bool, bool)
{
    return black;
}
