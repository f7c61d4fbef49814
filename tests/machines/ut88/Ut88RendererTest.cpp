// The UT-88 screen: one byte a cell, bits 6-0 the character and bit 7
// inverting the cell to its left; both renderings take the code without
// bit 7.
#include "machines/mikro80/TextScreenFixture.h"
#include "machines/ut88/Ut88Renderer.h"

using namespace textscreentest;

namespace {

// Puts character codes into a 64-column, 32-row video memory and compares the drawn cells with the
// expected glyphs, in the primary and the alternate rendering. Cells are filled through at(),
// which doesn't check its range: column 64 is column 0 of the next row.
class Ut88Screen : public TextScreen<Ut88Renderer> {
protected:
    Ut88Screen() : TextScreen(0x800) {}
    uint8_t& at(int row, int column) { return video.getBuffer()[row * 64 + column]; }
};

} // namespace

TEST_F(Ut88Screen, ACodeWithBitSevenDrawsItsCharacterAndInvertsTheCellToItsLeft)
{
    at(5, 10) = 0x42;
    // 0xC1 is 0x41 with bit 7 set: it draws 0x41 here and inverts the 0x42 before it.
    at(5, 11) = 0xC1;
    at(5, 12) = 0x43;
    at(5, 63) = 0x44;
    // In memory this cell, 384, directly follows cell 383 at (5, 63), so the inversion has to stop
    // at the row's start.
    at(6, 0) = 0xC5; // the row before ends at column 63, never inverse
    for (bool alt : {false, true}) {
        SCOPED_TRACE(alt ? "alternate" : "primary");
        CrtFrame frame = render(alt);
        auto expected = [&](int code, bool inverse) { return alt ? altCell(code, inverse) : primaryCell(code, inverse); };
        EXPECT_EQ(litLines(frame, 5, 10, alt), expected(0x42, true));
        EXPECT_EQ(litLines(frame, 5, 11, alt), expected(0x41, false)) << "'A' in its own cell";
        EXPECT_EQ(litLines(frame, 5, 12, alt), expected(0x43, false));
        EXPECT_EQ(litLines(frame, 5, 63, alt), expected(0x44, false));
        EXPECT_EQ(litLines(frame, 6, 0, alt), expected(0x45, false));
    }
}

TEST_F(Ut88Screen, PicturesAre384By320And512By512)
{
    CrtFrame frame = render(false);
    EXPECT_EQ(frame.width, 384);
    EXPECT_EQ(frame.height, 320);
    EXPECT_DOUBLE_EQ(frame.aspectRatio, 12.0 / 13.0);
    frame = render(true);
    EXPECT_EQ(frame.width, 512);
    EXPECT_EQ(frame.height, 512);
}

TEST_F(Ut88Screen, TwoKilobytesAreTheWholeScreen)
{
    // One byte short of 64 * 32 = 0x800.
    Ram small(0x7FF);
    small.setName("small");
    EXPECT_FALSE(renderer.setProperty("screenMemory", PropertyValueList("small")));
    // The refusal must leave the earlier memory attached, so this cell still shows.
    at(31, 62) = 0x30;
    CrtFrame frame = render();
    EXPECT_EQ(litLines(frame, 31, 62), primaryCell(0x30, false));
}
