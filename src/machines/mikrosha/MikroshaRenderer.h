#pragma once
// The Mikrosha screen: grey on black, 6-pixel cells from a character
// generator of two halves of 128 glyphs, 8 bytes a glyph (bit 5 leftmost, a 0
// bit lit); the second 8255 chooses the half. The attributes are latched with
// the next character, and reverse video is not wired. The alternate font has
// two halves of 4608 bytes likewise. A half that lies beyond the end of a
// short font draws blank.
#include "devices/Crt8275Renderer.h"

class MikroshaRenderer : public Crt8275Renderer {
public:
    MikroshaRenderer();

protected:
    const uint8_t* fontFor(bool gpa0, bool gpa1, bool highlight) override;
    const uint8_t* altFontFor(bool gpa0, bool gpa1, bool highlight) override;
    uint32_t fgColorFor(bool gpa0, bool gpa1, bool highlight) override;
    uint32_t bgColorFor(bool gpa0, bool gpa1, bool highlight) override;
};
