#pragma once
// Test fixtures for the debugger's screen: a generated font in which every
// glyph spells its own number, and a decoder that turns the rasterised pixels
// back into glyphs and palette colours, so a test can read the screen as text.
#include <cstdint>
#include <string>
#include <vector>

#include "debugger/DebugFont.h"

// Row 0 holds the glyph number's low byte, row 1 its high bit, row 2 the
// pattern 11110000 from which the decoder reads the cell's fg and bg colours.
std::vector<uint8_t> makeNumberedFont();

struct DecodedCell {
    int glyph = -1; // -1: the cell's pixels do not decode
    int fg = -1;    // palette indexes
    int bg = -1;
};

class DecodedScreen {
public:
    DecodedScreen(const uint32_t* pixels, int width, int height);

    int cols() const { return numCols; }
    int rows() const { return numRows; }
    const DecodedCell& at(int x, int y) const { return cells[y * numCols + x]; }
    // The glyphs of a row as text: code page 866 ASCII as itself, the frame
    // glyphs as | - = + and everything else as '?'; the machine's own
    // characters (256-383) as their ASCII counterparts.
    std::string text(int y) const;
    std::string text(int x, int y, int length) const;
    std::string dump() const;
    // Whether every cell of a row range from x decodes with this fg colour.
    bool hasFg(int x, int y, int length, int fg) const;
    bool hasBg(int x, int y, int length, int bg) const;

private:
    int numCols, numRows;
    std::vector<DecodedCell> cells;
};

char glyphToChar(int glyph);
