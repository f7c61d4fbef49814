#pragma once
// The screen of the RK-86 family's 8275 machines as text: their character set
// is KOI-7, with the Cyrillic capitals on codes 0x60-0x7F, read either off the
// controller's decoded frame or off the rendered picture with the font.
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "devices/Crt8275.h"
#include "machines/FrameText.h"

namespace machinetest {

// What a code of the character set reads as; the codes below 0x20 (code 0
// is what the monitors clear the screen with) read as blanks.
inline std::string rkCharText(int code)
{
    code &= 0x7F;
    if (code >= 0x60)
        return code == 0x7F ? "#" : koiCapital(code - 0x60);
    if (code < 0x20)
        return " ";
    return std::string(1, static_cast<char>(code));
}

// The decoded frame, one line a character row, trailing blanks cut.
inline std::vector<std::string> rkScreenLines(const Crt8275Frame& frame)
{
    std::vector<std::string> lines;
    for (int r = 0; r < frame.rows; ++r) {
        std::string line;
        for (int c = 0; c < frame.charsPerRow && c < Crt8275Frame::maxColumns; ++c)
            line += rkCharText(frame.symbols[r][c].chr);
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(line);
    }
    return lines;
}

// The same, one text with a line a row.
inline std::string rkScreenText(const Crt8275Frame& frame)
{
    return joinedLines(rkScreenLines(frame));
}

// The colours of a character cell of an uncropped picture, black left out.
inline std::set<uint32_t> rkCellColours(const CrtFrame& frame, int row, int column, int linesPerRow)
{
    std::set<uint32_t> colours;
    for (int y = row * linesPerRow; y < (row + 1) * linesPerRow; ++y)
        for (int x = column * 6; x < column * 6 + 6; ++x)
            colours.insert(frame.pixels[y * frame.width + x]);
    colours.erase(0);
    return colours;
}

// A line of the monitors' dump command: the address and 16 bytes from it.
inline std::string rkDumpLine(int address, const uint8_t* bytes)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", address);
    std::string line = text;
    for (int i = 0; i < 16; ++i) {
        std::snprintf(text, sizeof text, " %02X", bytes[i]);
        line += text;
    }
    return line;
}

// The family's character generators: 128 glyphs of 8 lines, 6 pixels wide,
// a 0 bit lit, on cells of 6 pixels by the machine's lines a row; from a
// font file of the shared test data, or from bytes a test made.
inline GlyphSet rkGlyphsOf(std::vector<uint8_t> bytes, int linesPerRow)
{
    GlyphSet glyphs;
    glyphs.bytes = std::move(bytes);
    if (glyphs.bytes.size() > 128 * 8)
        glyphs.bytes.resize(128 * 8);
    glyphs.bytesPerGlyph = 8;
    glyphs.lines = 8;
    glyphs.width = 6;
    glyphs.litOnZero = true;
    glyphs.cellWidth = 6;
    glyphs.cellHeight = linesPerRow;
    glyphs.textOf = rkCharText;
    return glyphs;
}

inline GlyphSet rkGlyphs(const std::string& testDataFont, int linesPerRow)
{
    return rkGlyphsOf(glyphsFromFile(testDataFont).bytes, linesPerRow);
}

} // namespace machinetest
