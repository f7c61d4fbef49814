#pragma once
// The Specialist's screen as text: its Monitor draws characters from a glyph
// table of its own (codes 0x20-0x7F, 8 bytes each, at C500 in the 4 KiB ROM),
// 6 pixels wide with bit 5 leftmost and a 1 bit lit, on a grid of 6 x 10
// pixel cells; the codes from 0x60 show Cyrillic capitals, as in KOI-7.
#include <algorithm>
#include <string>

#include "machines/FrameText.h"
#include "machines/rkfamily/RkScreen.h"

namespace machinetest {

inline GlyphSet specGlyphs(const std::string& testDataRom)
{
    constexpr int firstCode = 0x20;
    constexpr int glyphTable = 0x500;
    constexpr int glyphBytes = 8;
    GlyphSet rom = glyphsFromFile(testDataRom);
    GlyphSet glyphs;
    if (rom.bytes.size() < glyphTable + (0x80 - firstCode) * glyphBytes)
        return glyphs;
    glyphs.bytes.assign(firstCode * glyphBytes, 0);
    glyphs.bytes.insert(glyphs.bytes.end(), rom.bytes.begin() + glyphTable,
                        rom.bytes.begin() + glyphTable + (0x80 - firstCode) * glyphBytes);
    glyphs.bytesPerGlyph = glyphBytes;
    glyphs.lines = glyphBytes;
    glyphs.width = 6;
    glyphs.litOnZero = false;
    glyphs.cellWidth = 6;
    glyphs.cellHeight = 10;
    glyphs.textOf = rkCharText;
    return glyphs;
}

} // namespace machinetest

namespace machinetest {

// What a code of the Specialist-MX's character set reads as: ASCII from
// 0x20 to 0x7F, the Cyrillic small letters from 0x80 and the capitals from
// 0xA0 in KOI-7 order, 0xBF a full block.
inline std::string specMxCharText(int code)
{
    if (code < 0x20)
        return " ";
    if (code < 0x80)
        return std::string(1, static_cast<char>(code));
    if (code < 0xA0)
        return koiSmallLetter(code - 0x80);
    if (code < 0xC0)
        return code == 0xBF ? "█" : koiCapital(code - 0xA0);
    return "?";
}

// The Specialist-MX's glyphs: its ROM keeps them packed at 0082-042F, each
// byte a 6-pixel line (bit 5 leftmost, a 1 lit) in its low six bits and a
// repeat count in its top two, and unpacks them to C000 at its cold start:
// 192 glyphs of 8 lines from code 0, on cells of 6 x 10 pixels. The screen's
// paper is dark blue. Codes 0x00-0x1F, the lines of the frames the firmware
// draws round its panels, and 0x7F, a block one pixel short of full, are left
// out: they match the lines round a row of text and the edges of the picture,
// and would let the text be read on the wrong grid.
inline GlyphSet specMxGlyphs(const std::string& testDataRom)
{
    constexpr size_t packedStart = 0x0082;
    constexpr size_t packedEnd = 0x0430;
    GlyphSet rom = glyphsFromFile(testDataRom);
    GlyphSet glyphs;
    if (rom.bytes.size() < packedEnd)
        return glyphs;
    for (size_t i = packedStart; i < packedEnd; ++i)
        glyphs.bytes.insert(glyphs.bytes.end(), static_cast<size_t>(rom.bytes[i] >> 6) + 1,
                            static_cast<uint8_t>(rom.bytes[i] & 0x3F));
    std::fill(glyphs.bytes.begin(), glyphs.bytes.begin() + 0x20 * 8, 0);
    std::fill(glyphs.bytes.begin() + 0x7F * 8, glyphs.bytes.begin() + 0x80 * 8, 0);
    glyphs.bytesPerGlyph = 8;
    glyphs.lines = 8;
    glyphs.width = 6;
    glyphs.litOnZero = false;
    glyphs.cellWidth = 6;
    glyphs.cellHeight = 10;
    glyphs.background = 0x0000C0;
    glyphs.textOf = specMxCharText;
    return glyphs;
}

} // namespace machinetest
