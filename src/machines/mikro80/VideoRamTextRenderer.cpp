/*
 * Draws a text screen from the character codes and inverse marks in a borrowed memory, in a
 * primary or an alternate style. Both styles go through renderScreen, which refreshes the glyph
 * copies, finds the record of what the current buffer shows and redraws only the rows whose codes
 * or marks differ from it. Each of the two buffers has its own record, since they hold different
 * frames. At the end the records are compared to find a frame equal to the one before.
 */
#include "machines/mikro80/VideoRamTextRenderer.h"

#include <algorithm>
#include <cstring>

#include "bus/Ram.h"
#include "bus/Rom.h"
#include "core/PropertyParsers.h"

VideoRamTextRenderer::VideoRamTextRenderer(int memorySize, int codeOffset, int markOffset, uint8_t altCodeMask)
    : memorySize(memorySize), codeOffset(codeOffset), markOffset(markOffset), altCodeMask(altCodeMask)
{
    // Both buffers are made at once, large enough for either rendering, so
    // they never move and each keeps what it shows.
    pixels = new uint32_t[bufferPixels];
    prevPixels = new uint32_t[bufferPixels];
    bufSize = prevBufSize = bufferPixels;
    width = prevWidth = primaryWidth;
    height = prevHeight = primaryHeight;
    aspectRatio = prevAspectRatio = primaryAspectRatio;
    std::fill_n(pixels, primaryWidth * primaryHeight, dark);
    std::fill_n(prevPixels, primaryWidth * primaryHeight, dark);
    // Each record is tied to its buffer by address, so renderScreen can find it whichever of the
    // two pointers holds that buffer; a buffer allocated anew would match neither record.
    shown[0].buffer = pixels;
    shown[1].buffer = prevPixels;

    // One ready line of pixels for each bit pattern, plain and inverse, lets drawPrimaryRow copy a
    // glyph line whole instead of testing its bits.
    for (int inverse = 0; inverse < 2; ++inverse)
        for (int bits = 0; bits <= primaryPixelBits; ++bits)
            for (int x = 0; x < primaryCellWidth; ++x) {
                // The generator's 0 bits are lit; inverse lights the 1 bits.
                int bit = (bits >> (primaryCellWidth - 1 - x)) & 1;
                primaryLines[inverse][bits][x] = bit == inverse ? lit : dark;
            }
}

bool VideoRamTextRenderer::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (TextCrtRenderer::setProperty(propertyName, values))
        return true;
    if (propertyName == "screenMemory") {
        // A memory smaller than the screen would be read past its end.
        uint8_t* buffer = nullptr;
        int size = 0;
        if (Ram* ram = findObjectAs<Ram>(values[0])) {
            buffer = ram->getBuffer();
            size = ram->getSize();
        } else if (Rom* rom = findObjectAs<Rom>(values[0])) {
            buffer = rom->getBuffer();
            size = rom->getSize();
        }
        // An object that is neither a Ram nor a Rom leaves buffer null and is refused here; the
        // memory set earlier then stays in use.
        if (!buffer || size < memorySize)
            return false;
        screenMemory = buffer;
        return true;
    }
    return false;
}

void VideoRamTextRenderer::refreshGlyphs()
{
    // fontLoads works as a version number: the glyph copies are rebuilt only when it differs from
    // the remembered one.
    if (glyphsFontLoads == fontLoads)
        return;
    glyphsFontLoads = fontLoads;
    // Blank is all 1 bits in the main font and all 0 bits in the alternate one.
    std::memset(primaryGlyphs, primaryPixelBits, sizeof primaryGlyphs);
    std::memset(altGlyphs, 0, sizeof altGlyphs);
    // A font shorter than the table leaves the remaining glyphs blank, and a longer one is cut off
    // at the table's end.
    if (font)
        std::memcpy(primaryGlyphs, font, std::min<size_t>(sizeof primaryGlyphs, static_cast<size_t>(fontSize)));
    if (altFont)
        std::memcpy(altGlyphs, altFont, std::min<size_t>(sizeof altGlyphs, static_cast<size_t>(altFontSize)));
}

// Besides comparing, this stores the row's new bytes in the record, so a row reported as changed
// must be drawn at once: the next call for this buffer would find it unchanged.
bool VideoRamTextRenderer::rowChanged(Shown& now, int r)
{
    const int first = r * columns;
    const uint8_t* codes = screenMemory + codeOffset + first;
    const uint8_t* marks = screenMemory + markOffset + first;
    bool changed = !now.valid || std::memcmp(now.codes + first, codes, columns) != 0 ||
                   std::memcmp(now.marks + first, marks, columns) != 0;
    if (changed) {
        std::memcpy(now.codes + first, codes, columns);
        std::memcpy(now.marks + first, marks, columns);
    }
    return changed;
}

// The mark for column c is read from column c + 1, so the last column is never inverse: its next
// byte belongs to the following row. A row's look thus depends on its own marks alone, which lets
// rowChanged judge each row separately.
bool VideoRamTextRenderer::inverseAt(int r, int c) const
{
    return c != columns - 1 && (screenMemory[markOffset + r * columns + c + 1] & inverseMark) != 0;
}

void VideoRamTextRenderer::renderPrimaryFrame()
{
    renderScreen(false);
}

void VideoRamTextRenderer::renderAltFrame()
{
    renderScreen(true);
}

void VideoRamTextRenderer::renderScreen(bool alt)
{
    refreshGlyphs();
    width = alt ? altWidth : primaryWidth;
    height = alt ? altHeight : primaryHeight;
    aspectRatio = alt ? altAspectRatio : primaryAspectRatio;
    // What the buffer shows is of no use when it was drawn another way.
    Shown& now = shown[0].buffer == pixels ? shown[0] : shown[1];
    if (now.alt != alt || now.fontLoads != fontLoads || now.memory != screenMemory)
        now.valid = false;
    now.alt = alt;
    now.fontLoads = fontLoads;
    now.memory = screenMemory;
    if (!screenMemory) {
        std::fill_n(pixels, width * height, dark);
        // The dark buffer doesn't show the recorded codes, so later draws must not skip rows by
        // them.
        now.valid = false;
        return;
    }
    for (int r = 0; r < rows; ++r) {
        if (!rowChanged(now, r))
            continue;
        if (alt)
            drawAltRow(r);
        else
            drawPrimaryRow(r);
    }
    // Set only after the loop, because rowChanged reads the old value to force every row of an
    // invalid buffer to be drawn.
    now.valid = true;
    if (showsSameAs(&now == &shown[0] ? shown[1] : shown[0], now))
        samePictureAsBefore();
}

bool VideoRamTextRenderer::showsSameAs(const Shown& before, const Shown& now)
{
    return before.valid && before.alt == now.alt && before.fontLoads == now.fontLoads && before.memory == now.memory &&
           std::memcmp(before.codes, now.codes, cells) == 0 && std::memcmp(before.marks, now.marks, cells) == 0;
}

void VideoRamTextRenderer::drawPrimaryRow(int r)
{
    uint32_t* rowPixels = pixels + r * primaryCellHeight * primaryWidth;
    for (int c = 0; c < columns; ++c) {
        // Code bits outside the mask don't take part in choosing the glyph.
        int code = screenMemory[codeOffset + r * columns + c] & primaryCodeMask;
        int inverse = inverseAt(r, c) ? 1 : 0;
        const uint8_t* glyph = primaryGlyphs + code * primaryGlyphLines;
        uint32_t* cell = rowPixels + c * primaryCellWidth;
        for (int line = 0; line < primaryGlyphLines; ++line)
            std::memcpy(cell + line * primaryWidth, primaryLines[inverse][glyph[line] & primaryPixelBits],
                        sizeof primaryLines[0][0]);
        // The two lines between character rows are the inverse block's foot.
        for (int line = primaryGlyphLines; line < primaryCellHeight; ++line)
            std::fill_n(cell + line * primaryWidth, primaryCellWidth, inverse ? lit : dark);
    }
}

void VideoRamTextRenderer::drawAltRow(int r)
{
    uint32_t* rowPixels = pixels + r * altCellHeight * altWidth;
    for (int c = 0; c < columns; ++c) {
        int code = screenMemory[codeOffset + r * columns + c] & altCodeMask;
        bool inverse = inverseAt(r, c);
        const uint8_t* glyph = altGlyphs + code * altCellHeight;
        uint32_t* cell = rowPixels + c * altCellWidth;
        for (int line = 0; line < altCellHeight; ++line)
            for (int x = 0; x < altCellWidth; ++x) {
                // The leftmost pixel is the highest of the cell's bits. Here 1 bits are lit in a
                // plain cell and 0 bits in an inverse one, the opposite of the primary font.
                bool bit = (glyph[line] >> (altCellWidth - 1 - x)) & 1;
                cell[line * altWidth + x] = bit != inverse ? lit : dark;
            }
    }
}
