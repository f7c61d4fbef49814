#pragma once
// The debugger's text screen: a grid of coloured character cells written by
// small string writers and rasterised through the debugger font into a pixel
// image of 8 x 12 pixels per cell. The grid is sized for the largest layout;
// only the active layout's cols x rows are written and drawn.
#include <cstdint>
#include <string_view>

#include "debugger/DebugLayout.h"
#include "debugger/DebugPalette.h"

class DebugFont;

struct TextCell {
    int glyph = 0;          // 0-383
    int fg = DC_CHANGED;    // palette indexes
    int bg = DC_SCREEN_BG;
};

class DebugScreen {
public:
    static constexpr int cellWidth = 8;
    static constexpr int cellHeight = 12;

    void setSize(int newCols, int newRows);
    int getCols() const { return cols; }
    int getRows() const { return rows; }

    // Every cell of the grid becomes glyph on bg, in fg.
    void fill(int glyph, int fg, int bg);
    TextCell& cell(int x, int y) { return cells[y * debugMaxCols + x]; }
    const TextCell& cell(int x, int y) const { return cells[y * debugMaxCols + x]; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < cols && y < rows; }

    // The text cursor and colours the string writers use.
    void moveTo(int x, int y);
    void setColors(int newFg, int newBg);
    int getCursorX() const { return cursorX; }
    int getCursorY() const { return cursorY; }

    // Each byte of text is a glyph number 0-255, written rightwards; the text
    // wraps to column 0 of the next row and stops after the last row.
    void putString(std::string_view text);
    void putStringAt(int x, int y, std::string_view text);
    void putColoredStringAt(int x, int y, std::string_view text, int fg, int bg);
    // One glyph count times, rightwards or downwards, up to the screen's edge.
    void putChars(int glyph, int count, bool vertical);
    // One glyph of any number (0-383) at the cursor.
    void putGlyph(int glyph);

    // Values in colour 14 when changed, else 15, on colour 1.
    void drawHexByte(int x, int y, uint8_t value, bool changed);
    void drawHexWord(int x, int y, uint16_t value, bool changed);
    void drawDecimal(int x, int y, uint64_t value, bool changed);
    // count bytes 3 columns apart; each marked changed where it differs from prevBytes.
    void drawHexBytes(int x, int y, const uint8_t* bytes, const uint8_t* prevBytes, int count);
    // count bytes as characters of the code page, one per column.
    void drawChars(int x, int y, const uint8_t* bytes, const uint8_t* prevBytes, int count, int codePage);
    // The background of count cells from (x, y) rightwards.
    void setBackground(int x, int y, int count, int bg);

    // Draws the active cols x rows into pixels (cols x 8 by rows x 12).
    void rasterize(const DebugFont& font, uint32_t* pixels) const;
    // Inverts the bottom three pixel rows of cell (x, y): the input cursor.
    void invertCursor(uint32_t* pixels, int x, int y) const;

private:
    void advance();

    TextCell cells[debugMaxCols * debugMaxRows];
    int cols = debugMaxCols;
    int rows = debugMaxRows;
    int cursorX = 0;
    int cursorY = 0;
    int fg = DC_CHANGED;
    int bg = DC_SCREEN_BG;
    bool cursorPastEnd = false; // the writers have run off the last row
};
