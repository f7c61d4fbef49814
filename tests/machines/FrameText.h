#pragma once
// Reading the text of a screen off the picture a machine's renderer made, as
// a user reads it: each character cell of the picture is compared with the
// machine's own glyphs.
#include <cstdint>
#include <string>
#include <vector>

#include "devices/CrtFrame.h"

namespace machinetest {

// The glyphs a machine draws its text with, as its character generator holds
// them, and how they sit on the picture.
struct GlyphSet {
    std::vector<uint8_t> bytes;        // glyph after glyph from code 0
    int bytesPerGlyph = 8;
    int lines = 8;                     // glyph lines compared, from the first
    int width = 8;                     // pixels of a line; bit width-1 is the leftmost
    bool litOnZero = false;            // a 0 bit lights its pixel
    int cellWidth = 8;                 // pitch of the character cells on the picture
    int cellHeight = 8;
    uint32_t background = 0;           // any other pixel is lit
    int64_t ink = -1;                  // when not -1, only pixels of this colour are lit
    std::string (*textOf)(int code) = nullptr; // what a code reads as
};

// The glyphs of a font file of the shared test data; empty bytes when the
// file is missing.
GlyphSet glyphsFromFile(const std::string& testDataFile);

// One string a row of cells, trailing blanks cut. A blank cell reads ' ', a
// cell like no glyph '?'; a cell in reverse video reads as its glyph. The
// grid of cells is found on the picture itself, as the placing that matches
// the most cells, so a picture cropped to the visible area need not begin at
// a cell's edge.
std::vector<std::string> readFrameText(const CrtFrame& frame, const GlyphSet& glyphs);

// The text as readFrameText would read it off the screen: characters whose
// glyphs look alike (a Latin and a Cyrillic A) read as the same one.
std::string asDrawn(const std::string& text, const GlyphSet& glyphs);

// The lines as one text, each ended by a newline.
std::string joinedLines(const std::vector<std::string>& lines);

// The Cyrillic letters of the KOI character sets, in their order there: the
// 32 from Ю to Ъ, as capitals or as small letters.
std::string koiCapital(int letter);
std::string koiSmallLetter(int letter);

} // namespace machinetest
