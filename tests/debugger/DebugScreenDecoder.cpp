/*
 * Makes a font whose glyph bitmaps hold their own numbers and reads rendered pixels back into
 * glyph numbers and palette indexes. The encoder and the decoder share one cell layout, 8 by 12
 * pixels with the number in rows 0 and 1 and the colours in row 2, so a change to one needs the
 * same change in the other.
 */
#include "DebugScreenDecoder.h"

#include "debugger/DebugPalette.h"
#include "debugger/DebugScreen.h"

namespace {
constexpr int colorRow = 2;
// The left four pixels are foreground and the right four background, so columns 0 and 7 give the
// two colours whatever the glyph is.
constexpr uint8_t colorPattern = 0xF0;

int paletteIndex(uint32_t rgb)
{
    for (int i = 0; i < 16; ++i)
        if (debugPalette[i] == rgb)
            return i;
    return -1;
}
} // namespace

std::vector<uint8_t> makeNumberedFont()
{
    std::vector<uint8_t> font(DebugFont::fileSize, 0);
    for (int g = 0; g < DebugFont::glyphCount; ++g) {
        // Glyph 0x141, for example, gets 0x41 in row 0 and 0x01 in row 1.
        font[g * 12 + 0] = static_cast<uint8_t>(g & 0xFF);
        font[g * 12 + 1] = static_cast<uint8_t>(g >> 8);
        font[g * 12 + colorRow] = colorPattern;
    }
    return font;
}

DecodedScreen::DecodedScreen(const uint32_t* pixels, int width, int height)
    : numCols(width / DebugScreen::cellWidth), numRows(height / DebugScreen::cellHeight),
      cells(static_cast<size_t>(numCols) * numRows)
{
    for (int y = 0; y < numRows; ++y)
        for (int x = 0; x < numCols; ++x) {
            const uint32_t* cell = pixels + (y * 12) * width + x * 8;
            uint32_t fg = cell[colorRow * width];
            uint32_t bg = cell[colorRow * width + 7];
            int glyph = 0;
            // Bit 7 is the leftmost pixel. A pixel in the foreground colour is a set bit, which
            // rebuilds the two bytes that makeNumberedFont() stored.
            for (int k = 0; k < 8; ++k) {
                if (cell[k] == fg)
                    glyph |= 0x80 >> k;
                if (cell[width + k] == fg)
                    glyph |= (0x80 >> k) << 8;
            }
            DecodedCell& out = cells[y * numCols + x];
            out.fg = paletteIndex(fg);
            out.bg = paletteIndex(bg);
            // With equal colours every pixel would count as set, so the number can't be recovered.
            out.glyph = (fg == bg || glyph >= DebugFont::glyphCount) ? -1 : glyph;
        }
}

char glyphToChar(int glyph)
{
    // Glyph 0x141 becomes 0x41 and prints as 'A'. An undecodable -1 passes through all the tests
    // and ends as '?'.
    if (glyph >= 256)
        glyph -= 256;
    if (glyph == 0)
        return ' ';
    if (glyph >= 0x20 && glyph < 0x7F)
        return static_cast<char>(glyph);
    switch (glyph) {
    case 179: case 186: return '|';
    case 196: return '-';
    case 205: return '=';
    case 180: case 182: case 187: case 188: case 193: case 194: case 195:
    case 199: case 200: case 201: case 207: case 209: return '+';
    case 15: return '*'; // breakpoint mark
    case 16: return '>'; // PC mark
    default: return '?';
    }
}

std::string DecodedScreen::text(int x, int y, int length) const
{
    std::string s;
    // Text is clipped at the right edge, so the result may be shorter than asked for.
    for (int i = 0; i < length && x + i < numCols; ++i)
        s += glyphToChar(at(x + i, y).glyph);
    return s;
}

std::string DecodedScreen::text(int y) const
{
    return text(0, y, numCols);
}

std::string DecodedScreen::dump() const
{
    std::string s;
    for (int y = 0; y < numRows; ++y)
        s += text(y) + "\n";
    return s;
}

bool DecodedScreen::hasFg(int x, int y, int length, int fg) const
{
    // Unlike text(), nothing is clipped here: the caller keeps the range inside the row. An empty
    // range gives true.
    for (int i = 0; i < length; ++i)
        if (at(x + i, y).fg != fg)
            return false;
    return true;
}

bool DecodedScreen::hasBg(int x, int y, int length, int bg) const
{
    for (int i = 0; i < length; ++i)
        if (at(x + i, y).bg != bg)
            return false;
    return true;
}
