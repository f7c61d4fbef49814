// The Partner's two renderers at the level of their hooks: the character set
// the attributes choose, and the colour module's pixels and their alpha.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "bus/Ram.h"
#include "machines/MiniMachine.h"
#include "machines/partner/PartnerMcpgRenderer.h"
#include "machines/partner/PartnerRenderer.h"
#include "support/PropertyValues.h"

using namespace machinetest;

namespace {

// The using-declarations make the renderer's hooks callable from a test, and the two accessors
// give the start of each loaded font, so a chosen set can be checked as an offset from it.
class OpenPartnerRenderer : public PartnerRenderer {
public:
    using PartnerRenderer::altFontFor;
    using PartnerRenderer::bgColorFor;
    using PartnerRenderer::fgColorFor;
    using PartnerRenderer::fontFor;
    const uint8_t* fontStart() const { return font; }
    const uint8_t* altFontStart() const { return altFont; }
};

class OpenMcpgRenderer : public PartnerMcpgRenderer {
public:
    using PartnerMcpgRenderer::bgColorFor;
    using PartnerMcpgRenderer::customDrawLine;
    using PartnerMcpgRenderer::fgColorFor;
};

// The top byte is alpha. Opaque black therefore differs from plain 0, which the tests below expect
// for a transparent pixel.
constexpr uint32_t white = 0xFFFFFFFF;
constexpr uint32_t red = 0xFFFF0000;
constexpr uint32_t green = 0xFF00FF00;
constexpr uint32_t blue = 0xFF0000FF;
constexpr uint32_t opaqueBlack = 0xFF000000;

} // namespace

TEST(PartnerRendererTest, HighlightGpa1AndGpa0ChooseOneOfEightCharacterSets)
{
    ScratchDir dir;
    TestEmulation emulation;
    auto renderer = std::make_unique<OpenPartnerRenderer>();
    // Room for exactly eight sets of 1024 bytes here and of 4608 in the alternate font. Both files
    // are all zeros, so the sets look alike and only the returned address tells them apart.
    renderer->setProperty("font", valueList({dir.writeBytes("font.bin", std::vector<uint8_t>(8192)).c_str()}));
    renderer->setProperty("altFont", valueList({dir.writeBytes("alt.bin", std::vector<uint8_t>(8 * 4608)).c_str()}));
    for (int set = 0; set < 8; ++set) {
        // The set number is gpa0 + 2 * gpa1 + 4 * highlight. Set 5, for example, is gpa0 with
        // highlight, at offset 5120 in the font and 23040 in the alternate one.
        const bool gpa0 = set & 1, gpa1 = set & 2, highlight = set & 4;
        EXPECT_EQ(PartnerRenderer::fontSetOf(gpa0, gpa1, highlight), set);
        EXPECT_EQ(renderer->fontFor(gpa0, gpa1, highlight), renderer->fontStart() + set * 1024) << set;
        EXPECT_EQ(renderer->altFontFor(gpa0, gpa1, highlight), renderer->altFontStart() + set * 4608) << set;
        EXPECT_EQ(renderer->fgColorFor(gpa0, gpa1, highlight), 0xC0C0C0u);
        EXPECT_EQ(renderer->bgColorFor(gpa0, gpa1, highlight), 0u);
    }
}

TEST(PartnerRendererTest, SetsBeyondAShortFontAreNone)
{
    ScratchDir dir;
    TestEmulation emulation;
    auto renderer = std::make_unique<OpenPartnerRenderer>();
    renderer->setProperty("font", valueList({dir.writeBytes("font.bin", std::vector<uint8_t>(2048)).c_str()}));
    // 2048 bytes hold sets 0 and 1. gpa0 alone picks set 1, which just fits; gpa1 alone picks set
    // 2, which would start at the very end of the data, so the answer is null.
    EXPECT_NE(renderer->fontFor(true, false, false), nullptr);
    EXPECT_EQ(renderer->fontFor(false, true, false), nullptr);
    EXPECT_EQ(renderer->fontFor(true, true, true), nullptr);
    EXPECT_EQ(renderer->altFontFor(false, false, false), nullptr); // no alternate font at all
}

class PartnerMcpgRendererTest : public testing::Test {
protected:
    // 0x1000 bytes are two planes of 2048. The second RAM is one byte short of that, and the group
    // is an object of the wrong type.
    MiniMachine m{"Ram mcpgRam = 0x1000\nRam small = 0xFFF\nEmuObjectGroup notARam\n"};
    std::unique_ptr<OpenMcpgRenderer> renderer = std::make_unique<OpenMcpgRenderer>();
    uint8_t* ram = m.find<Ram>("mcpgRam")->getBuffer();

    void SetUp() override { ASSERT_TRUE(renderer->setProperty("ram", valueList({"m.mcpgRam"}))); }

    struct Attrs {
        bool reverse = false, gpa0 = false, gpa1 = false, highlight = false;
        bool lit = false, blank = false;
    };
    std::vector<uint32_t> line(int chr, int fontLine, Attrs a)
    {
        // The filler matches no expected colour, so a pixel left undrawn fails the comparison.
        std::vector<uint32_t> pixels(4, 0x12345678);
        // The flags are positional bools in a different order from the fields of Attrs: lit and
        // blank come first.
        renderer->customDrawLine(pixels.data(), chr, fontLine, a.lit, a.blank, a.reverse, a.gpa0, a.gpa1, a.highlight);
        return pixels;
    }
    // The two planes' bytes of a cell line: indices a b c d left to right.
    void setLine(int pos, int a, int b, int c, int d)
    {
        // Each byte packs two 3-bit indices, the left pixel in bits 5-3. Indices 0, 7, 6, 1 are
        // stored as 0x07 and, 2048 bytes further on, 0x31.
        ram[pos] = static_cast<uint8_t>(a << 3 | b);
        ram[pos + 2048] = static_cast<uint8_t>(c << 3 | d);
    }
    using Pixels = std::vector<uint32_t>;
};

TEST_F(PartnerMcpgRendererTest, EachClearBitOfAPixelsIndexLightsAGunAndSevenTakesTheAttributeColour)
{
    // A glyph line lies at character * 8 + line, here 0x20B. In an index, bit 0 clear lights red,
    // bit 1 green and bit 2 blue: 6 gives red, 1 gives green with blue, 0 gives white.
    setLine(0x41 * 8 + 3, 0, 7, 6, 1);
    EXPECT_EQ(line(0x41, 3, {}), (Pixels{white, opaqueBlack, red, 0xFF00FFFF}));
    Attrs gpa0;
    gpa0.gpa0 = true;
    EXPECT_EQ(line(0x41, 3, gpa0), (Pixels{white, red, red, 0xFF00FFFF}));
    Attrs highlight;
    highlight.highlight = true;
    // The first two pixels are both blue for different reasons: index 7 takes the highlight's
    // colour, while 3 has its own bit 2 clear.
    setLine(0x41 * 8 + 3, 7, 3, 5, 4);
    EXPECT_EQ(line(0x41, 3, highlight), (Pixels{blue, blue, green, 0xFFFFFF00}));
    Attrs all;
    all.gpa0 = all.gpa1 = all.highlight = true;
    EXPECT_EQ(line(0x41, 11, all)[0], white); // the glyph line is taken modulo 8: index 7

    // Reverse video takes the second half of each plane.
    setLine(1024 + 0x41 * 8 + 3, 2, 2, 2, 2);
    // The normal half still holds 7, 3, 5, 4 for this line, so four equal pixels can only come
    // from the reverse half.
    Attrs reverse;
    reverse.reverse = true;
    EXPECT_EQ(line(0x41, 3, reverse), Pixels(4, 0xFFFF00FF));
}

TEST_F(PartnerMcpgRendererTest, BlankedLinesTakeTheAttributeColourAndGpa0WithGpa1AloneIsTransparent)
{
    // Index 0 is white, so green below shows that the glyph was passed over.
    setLine(0x20 * 8, 0, 0, 0, 0);
    Attrs blank;
    blank.blank = true;
    blank.gpa1 = true;
    EXPECT_EQ(line(0x20, 0, blank), Pixels(4, green));
    blank.lit = true; // an underline over the blanked line shows the pixels
    EXPECT_EQ(line(0x20, 0, blank), Pixels(4, white));

    Attrs see;
    see.gpa0 = see.gpa1 = true;
    EXPECT_EQ(line(0x20, 0, see), Pixels(4, 0u));
    // Highlight ends the transparency, and the glyph's own pixels are drawn again.
    see.highlight = true;
    EXPECT_EQ(line(0x20, 0, see), Pixels(4, white));

    EXPECT_EQ(renderer->fgColorFor(false, false, false), 0xFFFFFFu);
    EXPECT_EQ(renderer->bgColorFor(false, false, false), 0u);
}

TEST_F(PartnerMcpgRendererTest, TheRamMustHoldBothPlanes)
{
    // Refused in turn: a RAM too small, an object that is no RAM, and an unknown name.
    EXPECT_FALSE(renderer->setProperty("ram", valueList({"m.small"})));
    EXPECT_FALSE(renderer->setProperty("ram", valueList({"m.notARam"})));
    EXPECT_FALSE(renderer->setProperty("ram", valueList({"m.nothing"})));
    setLine(0, 6, 6, 6, 6);
    EXPECT_EQ(line(0, 0, {}), Pixels(4, red)); // still the first RAM's

    // Without a RAM the pixels are left as they are.
    OpenMcpgRenderer bare;
    std::vector<uint32_t> pixels(4, 0x12345678);
    bare.customDrawLine(pixels.data(), 0, 0, false, false, false, false, false, false);
    EXPECT_EQ(pixels, Pixels(4, 0x12345678));
}
