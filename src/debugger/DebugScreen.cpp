/*
 * Fills a grid of character cells and turns it into pixels. The string and value writers share one
 * cursor and one pair of colours, so a caller sets these first, and the value writers leave their
 * own colours behind. Text reaches the grid through putGlyph, which wraps and finally stops at the
 * end of the last row; putChars and setBackground touch cells directly and leave the cursor alone.
 * Nothing is visible until rasterize reads the cells, and invertCursor works on its output.
 */
#include "debugger/DebugScreen.h"

#include <cstdio>

#include "debugger/DebugCodePage.h"
#include "debugger/DebugFont.h"

namespace {
constexpr char hexDigits[] = "0123456789ABCDEF";
constexpr int cursorRows = 3;
constexpr uint32_t invertMask = 0xFFFFFF;

int valueColor(bool changed)
{
    return changed ? DC_CHANGED : DC_VALUE;
}
} // namespace

void DebugScreen::setSize(int newCols, int newRows)
{
    // Only the active area changes; the row stride stays debugMaxCols, so cells keep their places
    // and a larger size is cut to the array.
    cols = newCols < debugMaxCols ? newCols : debugMaxCols;
    rows = newRows < debugMaxRows ? newRows : debugMaxRows;
}

void DebugScreen::fill(int glyph, int newFg, int newBg)
{
    for (TextCell& c : cells)
        c = TextCell{glyph, newFg, newBg};
}

void DebugScreen::moveTo(int x, int y)
{
    cursorX = x;
    cursorY = y;
    // A start outside the active area makes the writers drop text until the next moveTo.
    cursorPastEnd = !contains(x, y);
}

void DebugScreen::setColors(int newFg, int newBg)
{
    fg = newFg;
    bg = newBg;
}

void DebugScreen::advance()
{
    if (++cursorX < cols)
        return;
    cursorX = 0;
    if (++cursorY >= rows)
        cursorPastEnd = true;
}

void DebugScreen::putGlyph(int glyph)
{
    if (cursorPastEnd)
        return;
    cell(cursorX, cursorY) = TextCell{glyph, fg, bg};
    advance();
}

void DebugScreen::putString(std::string_view text)
{
    // The cast keeps codes from 0x80 up positive where char is signed; otherwise they would become
    // negative glyph numbers.
    for (char c : text)
        putGlyph(static_cast<uint8_t>(c));
}

void DebugScreen::putStringAt(int x, int y, std::string_view text)
{
    moveTo(x, y);
    putString(text);
}

void DebugScreen::putColoredStringAt(int x, int y, std::string_view text, int newFg, int newBg)
{
    setColors(newFg, newBg);
    putStringAt(x, y, text);
}

void DebugScreen::putChars(int glyph, int count, bool vertical)
{
    int x = cursorX;
    int y = cursorY;
    // Stops at the edge rather than wrapping, so count may exceed the room left.
    for (int i = 0; i < count && contains(x, y); ++i) {
        cell(x, y) = TextCell{glyph, fg, bg};
        if (vertical)
            ++y;
        else
            ++x;
    }
}

void DebugScreen::drawHexByte(int x, int y, uint8_t value, bool changed)
{
    char text[2] = {hexDigits[value >> 4], hexDigits[value & 0xF]};
    putColoredStringAt(x, y, std::string_view(text, 2), valueColor(changed), DC_SCREEN_BG);
}

void DebugScreen::drawHexWord(int x, int y, uint16_t value, bool changed)
{
    char text[4] = {hexDigits[value >> 12], hexDigits[(value >> 8) & 0xF], hexDigits[(value >> 4) & 0xF],
                    hexDigits[value & 0xF]};
    putColoredStringAt(x, y, std::string_view(text, 4), valueColor(changed), DC_SCREEN_BG);
}

void DebugScreen::drawDecimal(int x, int y, uint64_t value, bool changed)
{
    char text[24];
    // The largest 64-bit value has 20 digits, so 24 bytes hold it with its terminator.
    int n = std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(value));
    putColoredStringAt(x, y, std::string_view(text, n), valueColor(changed), DC_SCREEN_BG);
}

void DebugScreen::drawHexBytes(int x, int y, const uint8_t* bytes, const uint8_t* prevBytes, int count)
{
    for (int i = 0; i < count; ++i)
        drawHexByte(x + 3 * i, y, bytes[i], bytes[i] != prevBytes[i]);
}

void DebugScreen::drawChars(int x, int y, const uint8_t* bytes, const uint8_t* prevBytes, int count, int codePage)
{
    moveTo(x, y);
    for (int i = 0; i < count; ++i) {
        setColors(valueColor(bytes[i] != prevBytes[i]), DC_SCREEN_BG);
        putGlyph(debugGlyphForByte(bytes[i], codePage));
    }
}

void DebugScreen::setBackground(int x, int y, int count, int newBg)
{
    for (int i = 0; i < count && contains(x + i, y); ++i)
        cell(x + i, y).bg = newBg;
}

void DebugScreen::rasterize(const DebugFont& font, uint32_t* pixels) const
{
    // Rows of the image follow one another without padding: 96 columns give a pitch of 768 pixels.
    const int pitch = cols * cellWidth;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            const TextCell& c = cell(i, j);
            const uint32_t fgColor = debugPalette[c.fg & 0xF];
            const uint32_t bgColor = debugPalette[c.bg & 0xF];
            uint32_t* out = pixels + (j * cellHeight) * pitch + i * cellWidth;
            for (int r = 0; r < cellHeight; ++r, out += pitch) {
                const uint8_t bits = font.row(c.glyph, r);
                for (int k = 0; k < cellWidth; ++k)
                    out[k] = (bits & (0x80 >> k)) ? fgColor : bgColor;
            }
        }
    }
}

void DebugScreen::invertCursor(uint32_t* pixels, int x, int y) const
{
    if (!contains(x, y))
        return;
    const int pitch = cols * cellWidth;
    // Rows 9 to 11 of the cell. XOR with the mask flips the colour bits and leaves the top byte; a
    // second call on the same pixels would restore them.
    for (int r = cellHeight - cursorRows; r < cellHeight; ++r) {
        uint32_t* out = pixels + (y * cellHeight + r) * pitch + x * cellWidth;
        for (int k = 0; k < cellWidth; ++k)
            out[k] ^= invertMask;
    }
}
