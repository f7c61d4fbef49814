#pragma once
// The Specialist's screen as text: its Monitor draws characters from a glyph
// table of its own (codes 0x20-0x7F, 8 bytes each, at C500 in the 4 KiB ROM),
// 6 pixels wide with bit 5 leftmost and a 1 bit lit, on a grid of 6 x 10
// pixel cells; the codes from 0x60 show Cyrillic capitals, as in KOI-7.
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
