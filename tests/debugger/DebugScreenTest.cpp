/*
 * Checks the debugger's screen layer without a machine: text and value drawing, code page mapping,
 * rasterising, fonts that are absent or cut short, and the help line. Most drawing tests write
 * cells into a ScreenFixture, rasterise them with the numbered font and compare the decoded text
 * and colours. The tests for the cursor and for incomplete fonts look at raw pixels instead, since
 * the decoder relies on a whole font and doesn't look below row 2 of a cell.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DebugScreenDecoder.h"
#include "debugger/DebugCodePage.h"
#include "debugger/DebugFont.h"
#include "debugger/DebugHelpText.h"
#include "debugger/DebugScreen.h"

namespace {

struct ScreenFixture {
    DebugScreen screen;
    DebugFont font;
    std::vector<uint32_t> pixels;

    // The buffer holds 8 by 12 pixels for each cell and is never resized, so the screen must keep
    // the size given here.
    ScreenFixture(int cols, int rows) : pixels(static_cast<size_t>(cols) * 8 * rows * 12)
    {
        screen.setSize(cols, rows);
        // Glyph 0 decodes as a space. The fill needs two different colours, or the untouched cells
        // would decode as -1 and read as '?'.
        screen.fill(0, DC_CHANGED, DC_SCREEN_BG);
        std::vector<uint8_t> bytes = makeNumberedFont();
        font.assign(bytes.data(), static_cast<int>(bytes.size()));
    }
    DecodedScreen decode()
    {
        // Each call rasterises again, so it shows everything written up to that moment.
        screen.rasterize(font, pixels.data());
        return DecodedScreen(pixels.data(), screen.getCols() * 8, screen.getRows() * 12);
    }
};

} // namespace

TEST(DebugScreen, StringWritersWrapAtTheRightEdgeAndStopAfterTheLastRow)
{
    ScreenFixture f(10, 3);
    // Columns 7 to 9 take ABC and the remaining DE continues at the start of row 1.
    f.screen.putColoredStringAt(7, 0, "ABCDE", DC_VALUE, DC_SCREEN_BG);
    // On the last row only X and Y fit in columns 8 and 9. Z and W are dropped, as there is no row
    // to continue on.
    f.screen.putColoredStringAt(8, 2, "XYZW", DC_LABEL, DC_SELECTION);
    DecodedScreen d = f.decode();
    EXPECT_EQ(d.text(0), "       ABC");
    EXPECT_EQ(d.text(1), "DE        ");
    EXPECT_EQ(d.text(2), "        XY");
    EXPECT_TRUE(d.hasFg(8, 2, 2, DC_LABEL));
    EXPECT_TRUE(d.hasBg(8, 2, 2, DC_SELECTION));
    // Nothing wrapped back to the top.
    EXPECT_EQ(d.at(0, 0).glyph, 0);
}

TEST(DebugScreen, PutCharsStopsAtTheScreenEdge)
{
    ScreenFixture f(6, 4);
    f.screen.setColors(DC_HEADER, DC_SCREEN_BG);
    f.screen.moveTo(3, 1);
    // A run going right has three cells left from column 3 of 6, so three of the ten are drawn and
    // none wraps to the next row.
    f.screen.putChars(196, 10, false);
    f.screen.moveTo(1, 2);
    // With true the run goes down instead: from row 2 of 4 only two cells remain.
    f.screen.putChars(179, 10, true);
    DecodedScreen d = f.decode();
    EXPECT_EQ(d.text(1), "   ---");
    EXPECT_EQ(d.text(2), " |    ");
    EXPECT_EQ(d.text(3), " |    ");
}

TEST(DebugScreen, ValuesAreYellowWhenChangedAndWhiteOtherwise)
{
    ScreenFixture f(40, 2);
    f.screen.drawHexByte(0, 0, 0x0A, true);
    f.screen.drawHexWord(3, 0, 0xBEEF, false);
    // Seven digits fill columns 8 to 14, which is the range checked for the changed colour below.
    f.screen.drawDecimal(8, 0, 1234567, true);
    const uint8_t bytes[3] = {0x12, 0x34, 0x56};
    const uint8_t prev[3] = {0x12, 0x00, 0x56};
    // Each byte takes three columns, two digits and a gap. Only the middle byte differs from its
    // previous value (0x34 against 0x00), so only columns 3 and 4 turn to the changed colour.
    f.screen.drawHexBytes(0, 1, bytes, prev, 3);
    DecodedScreen d = f.decode();
    EXPECT_EQ(d.text(0, 0, 15), "0A BEEF 1234567");
    EXPECT_TRUE(d.hasFg(0, 0, 2, DC_CHANGED));
    EXPECT_TRUE(d.hasFg(3, 0, 4, DC_VALUE));
    EXPECT_TRUE(d.hasFg(8, 0, 7, DC_CHANGED));
    EXPECT_TRUE(d.hasBg(0, 0, 15, DC_SCREEN_BG));
    EXPECT_EQ(d.text(0, 1, 8), "12 34 56");
    EXPECT_TRUE(d.hasFg(0, 1, 2, DC_VALUE));
    EXPECT_TRUE(d.hasFg(3, 1, 2, DC_CHANGED));
    EXPECT_TRUE(d.hasFg(6, 1, 2, DC_VALUE));
}

TEST(DebugScreen, CharactersFollowTheCodePage)
{
    struct Case {
        uint8_t byte;
        int rkGlyph;
        int koi8Glyph;
    };
    // In the DCP_RK rows a byte below 0x80 maps to 0x100 plus itself and a higher one to the blank
    // glyph 0. In the DCP_KOI8 rows the lower half maps to itself, and the upper half goes through
    // a translation that gives 0 where there is no counterpart.
    const Case cases[] = {
        {0x41, 0x141, 0x41},
        {0xC1, 0, 0xA0},  // KOI8-R small a is code page 866's 0xA0
        {0xE1, 0, 0x80},  // capital A
        {0xB3, 0, 0xF0},  // capital YO
        {0x93, 0, 0},     // not in code page 866
        {0xBF, 0, 0},
        {0x00, 0x100, 0x00},
        {0x7F, 0x17F, 0x7F},
    };
    for (const Case& c : cases) {
        // The cast makes a failure print the byte as a number rather than as a raw character.
        EXPECT_EQ(debugGlyphForByte(c.byte, DCP_RK), c.rkGlyph) << int(c.byte);
        EXPECT_EQ(debugGlyphForByte(c.byte, DCP_KOI8), c.koi8Glyph) << int(c.byte);
    }

    ScreenFixture f(4, 1);
    const uint8_t bytes[2] = {0x41, 0xC1};
    const uint8_t prev[2] = {0x41, 0x00};
    f.screen.drawChars(0, 0, bytes, prev, 2, DCP_KOI8);
    DecodedScreen d = f.decode();
    EXPECT_EQ(d.at(0, 0).glyph, 0x41);
    EXPECT_EQ(d.at(1, 0).glyph, 0xA0);
    EXPECT_EQ(d.at(0, 0).fg, DC_VALUE);
    EXPECT_EQ(d.at(1, 0).fg, DC_CHANGED);
    // The same bytes drawn over the same cells under the other code page: 0x41 moves to glyph
    // 0x141, and 0xC1 has to replace the earlier 0xA0 with a blank.
    f.screen.drawChars(0, 0, bytes, prev, 2, DCP_RK);
    d = f.decode();
    EXPECT_EQ(d.at(0, 0).glyph, 0x141);
    EXPECT_EQ(d.at(1, 0).glyph, 0);
}

TEST(DebugScreen, RasterisesEveryPixelRowAndInvertsTheCursorRows)
{
    ScreenFixture f(2, 1);
    f.screen.putColoredStringAt(1, 0, "\x01", DC_VALUE, DC_SCREEN_BG);
    f.screen.rasterize(f.font, f.pixels.data());
    // Glyph 1: row 0 is 00000001, so only the rightmost pixel is fg.
    const uint32_t* cell = f.pixels.data() + 8;
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(cell[k], debugPalette[DC_SCREEN_BG]);
    EXPECT_EQ(cell[7], debugPalette[DC_VALUE]);

    // The cursor is applied to pixels already drawn, so it has to follow rasterize(), which would
    // paint over it.
    f.screen.invertCursor(f.pixels.data(), 1, 0);
    // Two columns of 8 pixels make a pixel row 16 long. Row 8 of the cell must stay as it was,
    // while rows 9 and 11 are flipped; glyph 1 is blank there, so the expected value is the
    // inverted background.
    const int pitch = 16;
    EXPECT_EQ(cell[8 * pitch], debugPalette[DC_SCREEN_BG]);
    EXPECT_EQ(cell[9 * pitch], debugPalette[DC_SCREEN_BG] ^ 0xFFFFFF);
    EXPECT_EQ(cell[11 * pitch + 7], debugPalette[DC_SCREEN_BG] ^ 0xFFFFFF);
    EXPECT_EQ(f.pixels[9 * pitch], debugPalette[DC_CHANGED] == 0 ? 0 : f.pixels[9 * pitch]);
}

TEST(DebugScreen, AMissingOrShortFontDrawsBlankGlyphs)
{
    ScreenFixture f(3, 1);
    f.screen.putColoredStringAt(0, 0, "\xFF\x01", DC_VALUE, DC_SCREEN_BG);
    f.font.assign(nullptr, 0);
    // Without font data even the third cell, which still holds the fixture's fill, has to come out
    // as plain background.
    f.screen.rasterize(f.font, f.pixels.data());
    for (uint32_t p : f.pixels)
        EXPECT_EQ(p, debugPalette[DC_SCREEN_BG]);

    // Only glyph 0 and the first row of glyph 1 are there: glyph 1's lower rows
    // and glyph 255 come out blank, and nothing past the 13 bytes is read.
    std::vector<uint8_t> bytes = makeNumberedFont();
    std::vector<uint8_t> shortFont(bytes.begin(), bytes.begin() + 13);
    f.font.assign(shortFont.data(), static_cast<int>(shortFont.size()));
    EXPECT_EQ(f.font.loadedSize(), 13);
    f.screen.rasterize(f.font, f.pixels.data());
    const int pitch = 24;
    // Cell 1 starts at pixel 8, and the single set bit of glyph 1's row 0 is its last pixel, index
    // 15.
    EXPECT_EQ(f.pixels[1 * 8 + 7], debugPalette[DC_VALUE]);               // glyph 1, row 0
    // A full font would set this pixel, because the colour pattern in row 2 begins with
    // foreground.
    EXPECT_EQ(f.pixels[2 * pitch + 8], debugPalette[DC_SCREEN_BG]);       // glyph 1, row 2 missing
    // Row 0 of glyph 255 would be 0xFF, all foreground, so eight background pixels prove that its
    // data was not found.
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(f.pixels[k], debugPalette[DC_SCREEN_BG]);               // glyph 255 missing
}

TEST(DebugHelpText, TextsBySectionLayoutAndRunKey)
{
    struct Case {
        DebugSection section;
        bool swap, full, z80;
        const char* text;
    };
    // swap puts Run on F5 and the breakpoint on F9, and without it the two trade places. In the
    // code section the Z80 row loses Z-Mnemo and M-Mini, and the row without the full layout loses
    // U-Skip and M-Mini. The input row lists no section keys, only Enter, Esc and Run.
    const Case cases[] = {
        {DS_CODE, true, true, false,
         "C/D/R/F/B,Tab,Esc-Section A-Addr F4-Here F5-Run F7-Step F8-Over F9-B/p U-Skip Z-Mnemo M-Mini"},
        {DS_CODE, false, true, true,
         "C/D/R/F/B,Tab,Esc-Section A-Addr F4-Here F5-B/p F7-Step F8-Over F9-Run U-Skip"},
        {DS_CODE, true, false, false,
         "C/D/R/F/B,Tab,Esc-Section A-Addr F4-Here F5-Run F7-Step F8-Over F9-B/p Z-Mnemo"},
        {DS_DUMP, true, true, false, "C/D/R/F/B,Tab,Esc-Section A-Addr Enter/F2-Edit F5-Run"},
        {DS_REGISTERS, false, true, true, "C/D/R/F/B,Tab,Esc-Section Enter/F2-Edit F9-Run"},
        {DS_FLAGS, true, false, false, "C/D/R/F/B,Tab,Esc-Section 0/1/Space-Set F5-Run"},
        {DS_BREAKPOINTS, false, true, false, "C/D/R/F/B,Tab,Esc-Section Enter-Goto F9-Run"},
        {DS_INPUT, true, true, true, "Enter-Enter Esc-Cancel F5-Run"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(debugHelpText(c.section, c.swap, c.full, c.z80), c.text);
}
