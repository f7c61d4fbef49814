// The dbgfont.bin the build generates from the console font.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<uint8_t> glyph(const std::vector<uint8_t>& font, int g)
{
    return std::vector<uint8_t>(font.begin() + g * 12, font.begin() + g * 12 + 12);
}

bool blank(const std::vector<uint8_t>& rows)
{
    for (uint8_t r : rows)
        if (r)
            return false;
    return true;
}

} // namespace

TEST(DebugFontFile, TheGeneratedFontHoldsCodePage866AndTheRkCharacters)
{
    std::ifstream in(std::string(KADMI_BINARY_DIR) + "/dbgfont.bin", std::ios::binary);
    if (!in) {
        if (std::getenv("CI"))
            FAIL() << "dbgfont.bin was not generated (console-setup-linux missing?)";
        GTEST_SKIP() << "dbgfont.bin was not generated";
    }
    std::vector<uint8_t> font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(font.size(), 4608u);

    EXPECT_TRUE(blank(glyph(font, 0)));
    EXPECT_TRUE(blank(glyph(font, ' ')));
    EXPECT_FALSE(blank(glyph(font, 'A')));
    EXPECT_FALSE(blank(glyph(font, 16))); // the PC mark
    EXPECT_FALSE(blank(glyph(font, 15))); // the breakpoint mark
    // The RK set: Latin capitals as in ASCII, Cyrillic capitals in KOI-7 order.
    EXPECT_EQ(glyph(font, 256 + 'A'), glyph(font, 'A'));
    EXPECT_EQ(glyph(font, 256 + 0x61), glyph(font, 0x80)); // capital A
    EXPECT_EQ(glyph(font, 256 + 0x60), glyph(font, 0x9E)); // capital YU
    EXPECT_TRUE(blank(glyph(font, 256 + 0x01)));
    // Box drawing reaches the cell's edges so that frames join up.
    for (int g : {179, 186}) {
        EXPECT_NE(glyph(font, g)[0], 0) << g;
        EXPECT_NE(glyph(font, g)[11], 0) << g;
    }
    bool fullRow = false;
    for (uint8_t r : glyph(font, 196))
        fullRow |= r == 0xFF;
    EXPECT_TRUE(fullRow);
}
