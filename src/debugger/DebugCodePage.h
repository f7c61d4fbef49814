#pragma once
// How the debugger shows a memory byte as a character, by the machine's
// "codePage": "rk" (0) shows the machine's own character set (glyphs 256-383
// of the debugger font) for 0x00-0x7F and nothing above; "koi8" (1) shows
// ASCII below 0x80 and the KOI8-R character above it, drawn with the code
// page 866 glyph of the same character.
#include <cstdint>

enum DebugCodePageId {
    DCP_RK = 0,
    DCP_KOI8 = 1,
};

// The code page 866 glyph of each KOI8-R code 0x80-0xFF; 0 for the eight
// characters code page 866 lacks.
extern const uint8_t koi8Glyphs[128];

// The font glyph (0-383) that shows byte b under the code page.
int debugGlyphForByte(uint8_t b, int codePage);
