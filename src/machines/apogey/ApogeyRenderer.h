#pragma once
// The Apogey screen: 6-pixel cells from a character generator of two halves
// of 128 glyphs, 8 bytes a glyph (bit 5 leftmost, a 0 bit lit); the second
// half is drawn while the processor's INTE output is high. Colour modes:
//
//   "color"  each attribute line switches one gun off: gpa0 blue, gpa1 green,
//            highlight red, so plain text is white; the attributes belong to
//            the cell itself
//   "mono"   grey, highlight white; reverse, highlight and the attribute
//            lines are taken from the next cell, as a monochrome set shows them
//
// The alternate font likewise has two halves of 4608 bytes. A half that lies
// beyond the end of a short font draws blank.
#include "devices/Crt8275Renderer.h"

class ApogeyRenderer : public Crt8275Renderer {
public:
    ApogeyRenderer();

    void toggleColorMode() override;

    bool isColor() const { return colorMode; }

protected:
    int colorModeNumber() const override;
    void chooseColorMode(int number) override;
    const uint8_t* fontFor(bool gpa0, bool gpa1, bool highlight) override;
    const uint8_t* altFontFor(bool gpa0, bool gpa1, bool highlight) override;
    uint32_t fgColorFor(bool gpa0, bool gpa1, bool highlight) override;
    uint32_t bgColorFor(bool gpa0, bool gpa1, bool highlight) override;

private:
    void setColorMode(bool color);

    bool colorMode = true; // "color"; false: "mono"
};
