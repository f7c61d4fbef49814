#pragma once
// The PK8000's screen as text, read off the rendered picture. BASIC's
// character set is KOI-8 (the Cyrillic small letters on 0xC0-0xDF, the
// capitals on 0xE0-0xFF) and its font, 6 pixels wide, is the ROM's last
// 2 KiB, which BASIC copies into RAM.
#include <cstdint>
#include <string>
#include <vector>

#include "machines/FrameText.h"

namespace machinetest {

inline std::string pk8000CharText(int code)
{
    if (code >= 0xE0)
        return koiCapital(code - 0xE0);
    if (code >= 0xC0)
        return koiSmallLetter(code - 0xC0);
    if (code >= 0x20 && code < 0x7F)
        return std::string(1, static_cast<char>(code));
    return " ";
}

// The font of BASIC's text screen: 256 glyphs of 8 lines, 6 pixels wide
// (bits 7-2), on cells of 6 by 8.
inline GlyphSet pk8000Glyphs()
{
    constexpr size_t fontOffset = 0x3800;
    GlyphSet glyphs = glyphsFromFile("pk8000/hobby.rom");
    if (glyphs.bytes.size() < fontOffset + 0x800)
        return GlyphSet();
    glyphs.bytes.erase(glyphs.bytes.begin(), glyphs.bytes.begin() + fontOffset);
    // The circuit shows bits 7-2 of a glyph line; the reader takes the low bits.
    for (uint8_t& line : glyphs.bytes)
        line = static_cast<uint8_t>(line >> 2);
    glyphs.width = 6;
    glyphs.cellWidth = 6;
    glyphs.cellHeight = 8;
    glyphs.textOf = pk8000CharText;
    return glyphs;
}

} // namespace machinetest
