#pragma once
// The Orion's screen as text, read off the rendered picture with the font of
// its monitor. The monitor keeps its font packed in the ROM and unpacks it
// into RAM at start-up; this unpacks it the same way, so the text is read
// with exactly the glyphs the monitor draws.
#include <string>
#include <vector>

#include "machines/FrameText.h"
#include "machines/rkfamily/RkScreen.h"

namespace machinetest {

// The packed font of a monitor: a byte a run of equal glyph lines, the line
// (5 pixels, bit 4 leftmost) in bits 4-0 and the run's length less one in
// bits 7-5, each glyph a blank line and 7 lines from the packed bytes, from
// code 0x20 to the end of the ROM. Where it starts in each monitor:
constexpr int m2_2rkFontOffset = 0x648; // m2_2rk.bin, unpacked by F9D3
constexpr int m2rkFontOffset = 0x64A;   // m2rk.bin, unpacked by F8EF
constexpr int orionFirstGlyph = 0x20;
constexpr int orionGlyphLines = 8;

inline std::vector<uint8_t> unpackOrionFont(const std::vector<uint8_t>& rom, int packedFontOffset)
{
    std::vector<uint8_t> font;
    size_t at = static_cast<size_t>(packedFontOffset);
    while (at < rom.size()) {
        uint8_t linesLeft = orionGlyphLines - 1; // wraps as the monitor's counter does
        font.push_back(0);
        do {
            for (int run = rom[at] >> 5; run >= 0; --run, --linesLeft)
                font.push_back(rom[at] & 0x1F);
            if (++at == rom.size())
                break;
        } while (linesLeft != 0);
    }
    return font;
}

// Glyphs 6 pixels wide on cells of 6 x 10, lit pixels of any colour but the
// background's.
inline GlyphSet orionGlyphs(const std::string& testDataRom, int packedFontOffset = m2_2rkFontOffset,
                            uint32_t background = 0)
{
    GlyphSet glyphs;
    glyphs.bytes.assign(orionFirstGlyph * orionGlyphLines, 0);
    std::vector<uint8_t> font = unpackOrionFont(glyphsFromFile(testDataRom).bytes, packedFontOffset);
    glyphs.bytes.insert(glyphs.bytes.end(), font.begin(), font.end());
    glyphs.bytes.resize(glyphs.bytes.size() / orionGlyphLines * orionGlyphLines);
    glyphs.bytesPerGlyph = orionGlyphLines;
    glyphs.lines = orionGlyphLines;
    glyphs.width = 6;
    glyphs.cellWidth = 6;
    glyphs.cellHeight = 10;
    glyphs.background = background;
    glyphs.textOf = rkCharText;
    return glyphs;
}

} // namespace machinetest
