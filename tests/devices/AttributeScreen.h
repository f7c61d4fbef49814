#pragma once
// An 80 x 25 screen of 12-line rows in RAM, with field attributes, character
// attributes, end-of-row and end-of-screen codes, and the picture that a
// faithful 8275 with an RK-style character generator makes of it, worked out
// cell by cell from the screen's design rather than from its bytes.
#include <cstdint>
#include <vector>

#include "VideoMachine.h"

namespace video {

constexpr int cols = 80;
constexpr int rows = 25;
constexpr int lines = 12;
constexpr int underline = 7;
constexpr int cursorCol = 5;
constexpr int cursorRow = 1;

inline uint8_t plainChar(int r, int c)
{
    return static_cast<uint8_t>(0x20 + (r * 7 + c * 3) % 0x5F);
}

// Characters only, no codes: a screen of any geometry fetches the same bytes.
inline void fillPlainScreen(TestMemory& mem, int addr = screenAddr)
{
    for (int i = 0; i < 64 * 128; ++i)
        mem.bytes[addr + i] = plainChar(i / cols, i % cols);
}

inline void fillAttributeScreen(TestMemory& mem, int addr = screenAddr)
{
    uint8_t* s = mem.bytes + addr;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            s[r * cols + c] = plainChar(r, c);
    auto at = [&](int r, int c, uint8_t code) { s[r * cols + c] = code; };
    at(2, 10, 0x90); at(2, 20, 0x80);                       // reverse field
    at(3, 5, 0xA0); at(3, 10, 0x82); at(3, 15, 0x81);       // underline, blink, highlight
    at(3, 20, 0x84); at(3, 25, 0x80);                       // gpa0, back to normal
    at(4, 0, 0xE0); at(4, 1, 0xE4); at(4, 2, 0xE2);         // character attributes
    at(4, 3, 0xC1); at(4, 4, 0xDC);
    at(5, 40, 0xF0);                                        // end of row
    at(6, 79, 0xA0); at(7, 3, 0xF0); at(8, 0, 0x80);        // underline across rows, then end of row
    at(23, 10, 0xF2);                                       // end of screen
}

// The monitor's sequence for this screen: Reset 4F 58 7B 55 (80 x 25 x 12,
// underline line 7, blinking underline cursor, 12 retrace characters), the
// cursor, Start Display with bursts of 8.
inline void programAttributeScreen(VideoMachine& m, uint8_t startDisplay = 0x23)
{
    m.programDma(cols * rows);
    m.crtReset(0x4F, 0x58, 0x7B, 0x55);
    m.loadCursor(cursorCol, cursorRow);
    m.crtCommand(startDisplay);
}

struct ExpectedLine {
    bool glyph; // the character generator's pixels are shown
    bool lit;   // the whole line is lit
};

struct ExpectedCell {
    uint8_t chr = 0;
    bool reverse = false;
    bool highlight = false;
    bool gpa0 = false;
    ExpectedLine line[lines] = {};
};

inline ExpectedCell blankCell()
{
    return ExpectedCell{};
}

inline ExpectedCell charCell(uint8_t chr, bool shown = true)
{
    ExpectedCell cell;
    cell.chr = chr;
    for (ExpectedLine& l : cell.line)
        l = {shown, false};
    return cell;
}

// A line-drawing cell: glyph shown above, at and below the underline line.
inline ExpectedCell lineDrawing(uint8_t chr, bool above, bool below, bool litAt)
{
    ExpectedCell cell;
    cell.chr = chr;
    for (int k = 0; k < lines; ++k)
        cell.line[k] = {k < underline ? above : k > underline ? below : !litAt, k == underline && litAt};
    return cell;
}

inline ExpectedCell expectedCell(int r, int c, int frameNo)
{
    const bool blinkOff = frameNo & 16;
    const bool cursorOn = frameNo & 8;
    ExpectedCell cell = charCell(plainChar(r, c));
    if (r == 24 || (r == 23 && c >= 10) || (r == 5 && c >= 40) || (r == 7 && c > 3) || (r == 8 && c == 0))
        cell = blankCell();
    else if (r == 6 && c == 79)
        cell = blankCell();
    else if (r == 7 && c == 3) {
        cell = blankCell(); // the end code's own cell keeps the underline
        cell.line[underline].lit = true;
    } else if (r == 7)
        cell.line[underline].lit = true;
    else if (r == 2 && (c == 10 || c == 20))
        cell = blankCell();
    else if (r == 2 && c > 10 && c < 20)
        cell.reverse = true;
    else if (r == 3 && (c == 5 || c == 10 || c == 15 || c == 20 || c == 25)) {
        cell = blankCell();
        cell.highlight = c == 15;
        cell.gpa0 = c == 20;
    } else if (r == 3 && c > 5 && c < 10)
        cell.line[underline].lit = true;
    else if (r == 3 && c > 10 && c < 15)
        cell = charCell(plainChar(r, c), !blinkOff);
    else if (r == 3 && c > 15 && c < 20)
        cell.highlight = true;
    else if (r == 3 && c > 20 && c < 25)
        cell.gpa0 = true;
    else if (r == 4 && c == 0)
        cell = lineDrawing(0x60, false, false, true);
    else if (r == 4 && c == 1)
        cell = lineDrawing(0x64, true, true, false);
    else if (r == 4 && c == 2)
        cell = blinkOff ? charCell(0x62, false) : lineDrawing(0x62, false, false, true);
    else if (r == 4 && c == 3) {
        cell = lineDrawing(0x41, false, true, false);
        cell.highlight = true;
    } else if (r == 4 && c == 4)
        cell = lineDrawing(0x5C, true, false, true);
    if (r == cursorRow && c == cursorCol && cursorOn)
        cell.line[underline].lit = true;
    return cell;
}

inline uint32_t onColour(const ExpectedCell& cell)
{
    uint32_t fg = cell.highlight ? TestRenderer::white : TestRenderer::grey;
    uint32_t bg = cell.gpa0 ? TestRenderer::blue : 0;
    return cell.reverse ? bg : fg;
}

inline uint32_t offColour(const ExpectedCell& cell)
{
    uint32_t fg = cell.highlight ? TestRenderer::white : TestRenderer::grey;
    uint32_t bg = cell.gpa0 ? TestRenderer::blue : 0;
    return cell.reverse ? fg : bg;
}

// The primary picture: 6 pixels a cell, the low 6 bits of each font byte.
inline std::vector<uint32_t> expectedPrimary(int frameNo)
{
    std::vector<uint32_t> px(cols * 6 * rows * lines);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            ExpectedCell cell = expectedCell(r, c, frameNo);
            for (int k = 0; k < lines; ++k) {
                uint8_t g = mainFontByte(cell.chr, k & 7);
                for (int x = 0; x < 6; ++x) {
                    bool bitLit = !(g & (0x20 >> x));
                    bool on = cell.line[k].lit || (cell.line[k].glyph && bitLit);
                    px[(r * lines + k) * cols * 6 + c * 6 + x] = on ? onColour(cell) : offColour(cell);
                }
            }
        }
    return px;
}

// The alternate picture: 8 x 16 cells; a cell shows whole or not at all, as
// its second line does; the underline cursor is the bottom two lines, 12
// frames of 20.
inline std::vector<uint32_t> expectedAlt(int frameNo)
{
    constexpr int g = 16;
    std::vector<uint32_t> px(cols * 8 * rows * g);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            ExpectedCell cell = expectedCell(r, c, frameNo);
            bool shown = cell.line[1].glyph;
            for (int y = 0; y < g; ++y) {
                uint8_t b = altFontByte(cell.chr, 20 + y);
                bool cursor = r == cursorRow && c == cursorCol && y >= g - 2 && frameNo % 20 < 12;
                for (int x = 0; x < 8; ++x) {
                    bool on = cursor || (shown && (b & (0x80 >> x)));
                    px[(r * g + y) * cols * 8 + c * 8 + x] = on ? onColour(cell) : offColour(cell);
                }
            }
        }
    return px;
}

// Where two pictures first differ, for a readable failure.
inline std::string firstDifference(const CrtFrame& frame, const std::vector<uint32_t>& expected)
{
    if (!frame.pixels)
        return "no picture";
    size_t count = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height);
    if (count != expected.size())
        return "size differs";
    for (size_t i = 0; i < count; ++i)
        if (frame.pixels[i] != expected[i])
            return "pixel (" + std::to_string(i % frame.width) + ", " + std::to_string(i / frame.width) + ")";
    return "";
}

} // namespace video
