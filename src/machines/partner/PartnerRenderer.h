#pragma once
// The Partner's text screen: 6-pixel cells from a character generator of 8
// sets of 128 glyphs (8 bytes a glyph, the low 6 bits of each byte, bit 5
// leftmost, a 0 bit lit), grey on black. The attribute lines of a cell choose
// its set:
//
//   set = 4 * highlight + 2 * gpa1 + gpa0
//
// The underline and reverse video are latched with the next character, so
// they show one cell to the left of the one that carries them.
//
// The alternate rendering takes its glyphs from an alternate font of 8 sets
// of 4608 bytes (36 a glyph) chosen the same way.
#include "devices/Crt8275Renderer.h"

class PartnerRenderer : public Crt8275Renderer {
public:
    PartnerRenderer();

    // The character set of a cell's attributes.
    static int fontSetOf(bool gpa0, bool gpa1, bool highlight) { return 4 * highlight + 2 * gpa1 + gpa0; }

protected:
    const uint8_t* fontFor(bool gpa0, bool gpa1, bool highlight) override;
    const uint8_t* altFontFor(bool gpa0, bool gpa1, bool highlight) override;
    uint32_t fgColorFor(bool gpa0, bool gpa1, bool highlight) override;
    uint32_t bgColorFor(bool gpa0, bool gpa1, bool highlight) override;
};
