/*
 * Turns the Orion's bitmap memory into host pixels, one column of bytes at a time. The memory and
 * mode setters only store pointers, palette and mode; renderFrame then swaps the two pixel
 * buffers, sets the frame size and redraws the bytes that differ from what the buffer last showed.
 * To know that, each buffer has its own record of the drawing state and a copy of both memory
 * planes. Comparing the two records afterwards tells whether the new frame repeats the previous
 * one.
 */
#include "machines/orion/OrionRenderer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "bus/Ram.h"
#include "core/PropertyParsers.h"

namespace {

// Normal colours 0-7, then the bright ones 8-15: bit 0 blue, bit 1 green,
// bit 2 red.
constexpr uint32_t orionPalette16[16] = {
    0x000000, 0x0000C0, 0x00C000, 0x00C0C0, 0xC00000, 0xC000C0, 0xC0C000, 0xC0C0C0,
    0x000000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

// The four-colour palettes, indexed by (screen bit << 1) | colour bit;
// "mono" uses entry 0 for clear screen bits and entry 4 for set ones.
constexpr int fourColorMonoSet = 4;
constexpr uint32_t orion4ColorPalettes[2][5] = {
    {0x000000, 0xC00000, 0x00C000, 0x0000C0, 0xC0C0C0},
    {0x00C0C0, 0xC0C0C0, 0xC0C000, 0xC000C0, 0xC0C0C0},
};

// Two-colour mode: the table indexes of clear and set bits by palette.
constexpr int twoColorClear[2] = {0, 3};
// Palette 0 is green (2) on black (0), palette 1 yellow (6) on cyan (3).
constexpr int twoColorSet[2] = {2, 6};
constexpr int grey = 7;
constexpr int black = 0;
constexpr uint8_t monoClearGreyBit = 0x20; // sixteen colours in "mono"
constexpr uint8_t monoSetGreyBit = 0x02;

const char* const colorModeWords[] = {"mono", "color"};

const char* const crtModeTexts[] = {
    "2-color 384\u00D7256@50.08Hz",
    "384\u00D7256@50.08Hz",
    "4-color 384\u00D7256@50.08Hz",
    "16-color 384\u00D7256@50.08Hz",
};

// The colour plane of a renderer that has none.
const uint8_t zeroColumn[256] = {};

constexpr double pictureAspect = 81.0 / 110.0;
// The leading 288.0 keeps the division in floating point: 384 / 521, about 0.737.
constexpr double visibleAspect = 288.0 * 4 / 3 / 521;

} // namespace

OrionRenderer::OrionRenderer()
{
    // Both buffers hold the largest frame from the start, so a frame is never
    // reallocated while the machine runs.
    bufSize = prevBufSize = visibleWidth * visibleHeight;
    // The empty parentheses zero the pixels, so both buffers start black.
    pixels = new uint32_t[bufSize]();
    prevPixels = new uint32_t[prevBufSize]();
    width = prevWidth = pictureWidth;
    height = prevHeight = pictureHeight;
    aspectRatio = pictureAspect;
    nameColorModes(colorModeWords);
}

// The column loop reads the planes without bounds checks, so a memory must pass this size test
// before its pointer is stored.
bool OrionRenderer::bigEnough(const Ram* ram)
{
    return ram && ram->getBuffer() && ram->getSize() >= minMemorySize;
}

// A refused memory leaves the plane set earlier in use. The stored pointer leads into the Ram's
// own buffer, which must stay valid while frames are drawn.
bool OrionRenderer::setScreenMemory(Ram* ram)
{
    if (!bigEnough(ram))
        return false;
    screenMemory = ram->getBuffer();
    return true;
}

bool OrionRenderer::setColorMemory(Ram* ram)
{
    if (!bigEnough(ram))
        return false;
    colorMemory = ram->getBuffer();
    return true;
}

void OrionRenderer::setModeRegister(int value)
{
    paletteSelect = value & 1;
    // Only four modes exist: the bits above them are not wired.
    mode = (value >> 1) & 3;
}

bool OrionRenderer::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (VisibleAreaRenderer::setProperty(propertyName, values))
        return true;
    if (propertyName == "screenMemory")
        return setScreenMemory(findObjectAs<Ram>(values[0]));
    if (propertyName == "colorMemory")
        return setColorMemory(findObjectAs<Ram>(values[0]));
    return false;
}

std::string OrionRenderer::getPropertyValue(const std::string& propertyName)
{
    // The index stays within the four texts because setModeRegister masks the mode to 0-3.
    if (propertyName == "crtMode")
        return crtModeTexts[mode];
    return VisibleAreaRenderer::getPropertyValue(propertyName);
}

// Worked out once a frame, since in these modes the pair does not depend on the colour byte. Blank
// mode makes both colours black, which hides the screen bits.
void OrionRenderer::twoColors(uint32_t& clear, uint32_t& set) const
{
    if (mode == MODE_BLANK) {
        clear = set = orionPalette16[black];
    } else if (colorMode) {
        clear = orionPalette16[twoColorClear[paletteSelect]];
        set = orionPalette16[twoColorSet[paletteSelect]];
    } else {
        clear = orionPalette16[paletteSelect ? grey : black];
        set = orionPalette16[grey];
    }
}

void OrionRenderer::drawTwoColorColumn(uint32_t* out, uint8_t screen, uint32_t clear, uint32_t set) const
{
    for (int bit = 7; bit >= 0; --bit)
        *out++ = (screen >> bit) & 1 ? set : clear;
}

// With palette 0 in "color", a set screen bit over a clear colour bit gives index 2, green.
void OrionRenderer::drawFourColorColumn(uint32_t* out, uint8_t screen, uint8_t color) const
{
    const uint32_t* palette = orion4ColorPalettes[paletteSelect];
    for (int bit = 7; bit >= 0; --bit) {
        int screenBit = (screen >> bit) & 1;
        if (colorMode)
            *out++ = palette[screenBit << 1 | ((color >> bit) & 1)];
        else
            *out++ = palette[screenBit ? fourColorMonoSet : 0];
    }
}

// The high nibble colours the clear bits and the low nibble the set ones: 0x1E draws bright yellow
// (14) on blue (1). In "mono" only the green bit of each nibble counts, choosing grey or black.
void OrionRenderer::drawSixteenColorColumn(uint32_t* out, uint8_t screen, uint8_t color) const
{
    uint32_t clear, set;
    if (colorMode) {
        clear = orionPalette16[color >> 4];
        set = orionPalette16[color & 0x0F];
    } else {
        clear = orionPalette16[color & monoClearGreyBit ? grey : black];
        set = orionPalette16[color & monoSetGreyBit ? grey : black];
    }
    drawTwoColorColumn(out, screen, clear, set);
}

void OrionRenderer::drawColumn(uint32_t* out, uint8_t screen, uint8_t color, uint32_t clear, uint32_t set) const
{
    switch (mode) {
    case MODE_4_COLOR:
        drawFourColorColumn(out, screen, color);
        break;
    case MODE_16_COLOR:
        drawSixteenColorColumn(out, screen, color);
        break;
    // Two-colour and blank modes both land here; twoColors has already made the pair equal for
    // blank.
    default:
        drawTwoColorColumn(out, screen, clear, set);
        break;
    }
}

// Holds what decides the picture besides the memory bytes. A new input to the drawing must be
// added here too, or unchanged bytes would keep their old pixels.
OrionRenderer::DrawnState OrionRenderer::currentState() const
{
    return {screenMemory, colorMemory, screenBase, mode, paletteSelect, colorMode, visibleArea};
}

void OrionRenderer::renderFrame()
{
    // Buffers and records must swap together, as each record describes the pixels of one buffer.
    swapBuffers();
    std::swap(drawn, prevDrawn);
    int left = 0, top = 0;
    if (visibleArea) {
        width = visibleWidth;
        height = visibleHeight;
        left = visibleLeft;
        top = visibleTop;
        aspectRatio = visibleAspect;
    } else {
        width = pictureWidth;
        height = pictureHeight;
        aspectRatio = pictureAspect;
    }
    // The buffer holds the frame before last; when it was drawn the same way,
    // only the bytes that changed since are drawn again.
    const DrawnState state = currentState();
    // A different state can move the picture, change the line width or recolour the same bytes, so
    // matching bytes prove nothing unless the states match as well.
    const bool whole = !drawn->valid || !(drawn->state == state);
    drawn->state = state;
    drawn->valid = true;
    if (whole || !screenMemory)
        std::fill(pixels, pixels + width * height, orionPalette16[black]);
    if (screenMemory)
        drawChangedColumns(top, left, whole);
    // Asked only after drawing, when the record's copies hold this frame's bytes.
    if (showsPreviousPicture())
        samePictureAsBefore();
}

// Compares the copied planes instead of the pixels. The valid flag keeps a buffer that has not
// been drawn yet from counting as a match.
bool OrionRenderer::showsPreviousPicture() const
{
    return prevDrawn->valid && prevDrawn->state == drawn->state &&
           std::memcmp(prevDrawn->screen, drawn->screen, planeBytes) == 0 &&
           std::memcmp(prevDrawn->color, drawn->color, planeBytes) == 0;
}

void OrionRenderer::drawChangedColumns(int top, int left, bool whole)
{
    uint32_t clear, set;
    twoColors(clear, set);
    for (int c = 0; c < columns; ++c) {
        const int column = c * 256;
        const uint8_t* screen = screenMemory + screenBase + column;
        // Without its plane the colour bytes read as zeros.
        const uint8_t* color = colorMemory ? colorMemory + screenBase + column : zeroColumn;
        uint8_t* shadowScreen = drawn->screen + column;
        uint8_t* shadowColor = drawn->color + column;
        if (!whole && std::memcmp(shadowScreen, screen, 256) == 0 && std::memcmp(shadowColor, color, 256) == 0)
            continue;
        uint32_t* out = pixels + top * width + left + c * 8;
        for (int y = 0; y < pictureHeight; ++y, out += width) {
            if (whole || shadowScreen[y] != screen[y] || shadowColor[y] != color[y])
                drawColumn(out, screen[y], color[y], clear, set);
        }
        // Copied only after the loop, which compares against the old bytes; done earlier, a
        // partial redraw would find nothing changed.
        std::memcpy(shadowScreen, screen, 256);
        std::memcpy(shadowColor, color, 256);
    }
}
