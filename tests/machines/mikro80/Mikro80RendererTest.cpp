// The Mikro-80 screen: characters from the second half of the video RAM,
// each cell inverted by bit 7 of its right neighbour's attribute in the first
// half, both renderings and their picture sizes.
#include "TextScreenFixture.h"
#include "bus/Rom.h"
#include "machines/mikro80/Mikro80Renderer.h"
#include "support/PictureNumbers.h"

using namespace textscreentest;

namespace {

// Puts known bytes in a plain memory, draws them through the renderer and compares single cells
// with patterns computed from the fixture's fonts. A test writes codes and attributes through
// memory(), calls render() to choose the rendering and draw one frame, then holds litLines() of a
// cell against primaryCell() or altCell(). The frame is fetched again after a change, since
// drawing alternates between two buffers.
constexpr int attributes = 0x000;
constexpr int characters = 0x800;

int cell(int row, int column)
{
    return row * 64 + column;
}

class Mikro80Screen : public TextScreen<Mikro80Renderer> {
protected:
    // Each half is 32 rows of 64 bytes, 0x800, so the last character, cell(31, 63), is the byte at
    // 0xFFF.
    Mikro80Screen() : TextScreen(0x1000) {}
    uint8_t* memory() { return video.getBuffer(); }
};

} // namespace

TEST_F(Mikro80Screen, PicturesAre384By320And512By512WithOneScreenShape)
{
    CrtFrame frame = renderer.getFrame();
    EXPECT_EQ(frame.width, 384);
    EXPECT_EQ(frame.height, 320);
    EXPECT_DOUBLE_EQ(frame.aspectRatio, 12.0 / 13.0);
    EXPECT_EQ(frame.prevWidth, 384);
    EXPECT_DOUBLE_EQ(frame.prevAspectRatio, 12.0 / 13.0);

    frame = render(true);
    EXPECT_EQ(frame.width, 512);
    EXPECT_EQ(frame.height, 512);
    // 64 cells of 8 pixels over 32 rows of 16 lines show as wide as 64 × 6
    // pixels of 12/13 over 32 × 10 lines.
    EXPECT_DOUBLE_EQ(frame.aspectRatio * 512 / 512, (12.0 / 13.0) * 384 / 320);

    frame = render(false);
    EXPECT_EQ(frame.width, 384);
    EXPECT_EQ(frame.height, 320);
}

TEST_F(Mikro80Screen, TheRightNeighboursAttributeInvertsACellButNeverAcrossTheRowEnd)
{
    for (int c = 0; c < 64; ++c) {
        memory()[characters + cell(3, c)] = 0x41;
        memory()[characters + cell(4, c)] = 0x42;
    }
    memory()[attributes + cell(3, 11)] = 0x80; // marks cell 10
    // This is offset 256, right after cell(3, 63) at 255, so a lookup by plain address would
    // invert the last cell of row 3.
    memory()[attributes + cell(4, 0)] = 0xFF;  // would mark the cell before it
    memory()[attributes + cell(3, 20)] = 0x7F; // bit 7 clear: nothing

    for (bool alt : {false, true}) {
        SCOPED_TRACE(alt ? "alternate" : "primary");
        CrtFrame frame = render(alt);
        // The main font lights clear bits, the alternate one set bits. For code 0x41 the first
        // main line is 0xC8, shown as 0x37 and inverted as 0x08; the first alternate line is 0x44,
        // inverted as 0xBB.
        auto expected = [&](int code, bool inverse) { return alt ? altCell(code, inverse) : primaryCell(code, inverse); };
        EXPECT_EQ(litLines(frame, 3, 10, alt), expected(0x41, true)) << "inverse, its bottom lines lit";
        EXPECT_EQ(litLines(frame, 3, 11, alt), expected(0x41, false)) << "the marked cell itself";
        EXPECT_EQ(litLines(frame, 3, 9, alt), expected(0x41, false));
        EXPECT_EQ(litLines(frame, 3, 19, alt), expected(0x41, false));
        EXPECT_EQ(litLines(frame, 3, 63, alt), expected(0x41, false)) << "column 63 is never inverse";
        EXPECT_EQ(litLines(frame, 4, 0, alt), expected(0x42, false));
    }
}

TEST_F(Mikro80Screen, BitSevenOfTheCodeSharesTheMainGlyphButNotTheAlternateOne)
{
    memory()[characters + cell(0, 0)] = 0x41;
    // The main font's 128 glyphs leave no room for bit 7; among the alternate font's 256 it turns
    // the first line from 0x44 into 0xC4.
    memory()[characters + cell(0, 1)] = 0xC1;
    CrtFrame frame = render(false);
    EXPECT_EQ(litLines(frame, 0, 1), primaryCell(0x41, false));
    frame = render(true);
    EXPECT_EQ(litLines(frame, 0, 0, true), altCell(0x41, false));
    EXPECT_EQ(litLines(frame, 0, 1, true), altCell(0xC1, false));
}

TEST_F(Mikro80Screen, EachBufferCatchesUpWithWhatChangedSinceItWasDrawn)
{
    // The two buffers take turns; an unchanged row is left as the buffer has
    // it, so each must see every change made since its own last frame.
    render();
    // The second draw fills the other buffer too; otherwise its first full draw would hide a
    // failure to pick up the change below.
    render();
    memory()[characters + cell(7, 5)] = 0x33;
    CrtFrame frame = render();
    EXPECT_EQ(litLines(frame, 7, 5), primaryCell(0x33, false));
    frame = render();
    EXPECT_EQ(litLines(frame, 7, 5), primaryCell(0x33, false)) << "the older buffer";
    // Column 5 changes its look though its own bytes stay the same, so spotting changed rows must
    // cover attributes as well as codes.
    memory()[attributes + cell(7, 6)] = 0x80;
    frame = render();
    EXPECT_EQ(litLines(frame, 7, 5), primaryCell(0x33, true));
    frame = render();
    EXPECT_EQ(litLines(frame, 7, 5), primaryCell(0x33, true)) << "the older buffer";

    // A font read anew redraws unchanged rows too.
    std::vector<uint8_t> blank(1024, 0xFF);
    ASSERT_TRUE(renderer.setProperty("font", PropertyValueList(scratch.writeBytes("blank.bin", blank))));
    // One pass for each buffer. The attribute at column 6 is still set, which keeps cell(7, 5)
    // inverted.
    for (int i = 0; i < 2; ++i) {
        frame = render();
        std::vector<unsigned> allLit(10, 0x3F);
        EXPECT_EQ(litLines(frame, 7, 5), allLit) << "inverse of a blank glyph";
        EXPECT_EQ(litLines(frame, 0, 0), std::vector<unsigned>(10, 0));
    }
}

TEST_F(Mikro80Screen, AMissingFontDrawsBlankCellsAndInverseBlocks)
{
    memory()[characters + cell(2, 2)] = 0x41;
    memory()[attributes + cell(2, 3)] = 0x80;
    memory()[characters + cell(2, 4)] = 0x41;
    // The property is accepted even though the file can't be read; only the glyphs are lost, not
    // the inversion.
    ASSERT_TRUE(renderer.setProperty("font", PropertyValueList("missing.bin")));
    CrtFrame frame = render();
    EXPECT_EQ(litLines(frame, 2, 2), std::vector<unsigned>(10, 0x3F));
    EXPECT_EQ(litLines(frame, 2, 4), std::vector<unsigned>(10, 0));
}

TEST_F(Mikro80Screen, ScreenMemoryMustHoldTheWholeScreen)
{
    // One byte short of the last character. It has a name so that the refusal is about size, not
    // an unknown object.
    Ram small(0xFFF);
    small.setName("small");
    EXPECT_FALSE(renderer.setProperty("screenMemory", PropertyValueList("small")));
    // Read-only memory serves as well. The 0x20 in the attribute half has bit 7 clear, so nothing
    // is inverted.
    Rom rom(scratch.writeBytes("screen.bin", std::vector<uint8_t>(0x1000, 0x20)), 0x1000);
    rom.setName("rom");
    EXPECT_TRUE(renderer.setProperty("screenMemory", PropertyValueList("rom")));
    CrtFrame frame = render();
    EXPECT_EQ(litLines(frame, 31, 63), primaryCell(0x20, false));
}

TEST_F(Mikro80Screen, AStillScreenIsOnePictureAndEachChangeANewOne)
{
    const auto draw = [&] { return render(); };
    picturetest::expectPictureNumbersFollowTheScreen(draw, [&] { memory()[characters + cell(7, 5)] = 0x33; });
    picturetest::expectPictureNumbersFollowTheScreen(draw, [&] { memory()[attributes + cell(7, 6)] = 0x80; });
}
