#pragma once
// The Lvov's text as a user reads it off the picture: the ROM draws its
// characters from the font it holds at EC00 (8 bytes a glyph, 7 lines of 5
// pixels, bit 7 leftmost) on cells of 6 by 9 pixels, in KOI-7 with the
// Cyrillic capitals on codes 60-7F. Only the text's colour counts as ink,
// so the ROM's coloured border and cursor read as blanks.
#include <cstdint>
#include <string>

#include "machines/FrameText.h"
#include "machines/rkfamily/RkScreen.h"

namespace lvovtest {

constexpr int fontOffset = 0x2C00; // EC00 in the ROM
constexpr uint32_t textColour = 0x00FF00; // green, in the ROM's palette

inline machinetest::GlyphSet lvovGlyphs(const std::string& testDataRom = "lvov/lviv.bin")
{
    machinetest::GlyphSet glyphs = machinetest::glyphsFromFile(testDataRom);
    if (glyphs.bytes.size() < fontOffset + 128 * 8) {
        glyphs.bytes.clear();
        return glyphs;
    }
    glyphs.bytes.erase(glyphs.bytes.begin(), glyphs.bytes.begin() + fontOffset);
    glyphs.bytes.resize(128 * 8);
    // Codes below 20 are no characters; the bytes there are code.
    std::fill(glyphs.bytes.begin(), glyphs.bytes.begin() + 0x20 * 8, 0);
    for (uint8_t& line : glyphs.bytes)
        line = static_cast<uint8_t>(line >> 2);
    glyphs.bytesPerGlyph = 8;
    glyphs.lines = 7;
    glyphs.width = 6;
    glyphs.cellWidth = 6;
    glyphs.cellHeight = 9;
    glyphs.background = 0;
    glyphs.ink = textColour;
    glyphs.textOf = machinetest::rkCharText;
    return glyphs;
}

} // namespace lvovtest
