#pragma once
// The RK-86 screen: 6-pixel cells from a character generator of 8 bytes a
// glyph (the low 6 bits of each byte, bit 5 leftmost, a 0 bit lit). The
// highlight and the two general-purpose attribute lines are latched with the
// next character, as on the board. Colour modes:
//
//   "mono"    grey on black
//   "color1"  the attribute lines drive the guns: gpa0 green, gpa1 blue,
//             highlight red; no attribute grey
//   "color2"  the inverted wiring: each line switches its gun off (gpa0 red,
//             gpa1 green, highlight blue), so plain text is white
#include "devices/Crt8275Renderer.h"

class Rk86Renderer : public Crt8275Renderer {
public:
    enum ColorMode { COLOR_MONO = 0, COLOR_1 = 1, COLOR_2 = 2 };
    static constexpr int colorModeCount = 3;

    Rk86Renderer();

    void toggleColorMode() override;

    int getColorMode() const { return colorMode; }

protected:
    int colorModeNumber() const override { return colorMode; }
    void chooseColorMode(int number) override { colorMode = number; }
    const uint8_t* fontFor(bool gpa0, bool gpa1, bool highlight) override;
    const uint8_t* altFontFor(bool gpa0, bool gpa1, bool highlight) override;
    uint32_t fgColorFor(bool gpa0, bool gpa1, bool highlight) override;
    uint32_t bgColorFor(bool gpa0, bool gpa1, bool highlight) override;

private:
    int colorMode = COLOR_1;
};
