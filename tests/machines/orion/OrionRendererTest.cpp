// The Orion renderer's four modes, two palettes and colour modes from a
// known screen, the screen and mode registers, the visible area, and the
// core that renders once per host frame and beeps on INTE.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "bus/Ram.h"
#include "host/GeneralSoundSource.h"
#include "host/SoundMixer.h"
#include "machines/orion/OrionColorModeSelector.h"
#include "machines/orion/OrionCore.h"
#include "machines/orion/OrionRenderer.h"
#include "machines/orion/OrionScreenSelector.h"
#include "support/PropertyValues.h"
#include "support/PictureNumbers.h"
#include "support/TestEmulation.h"

namespace {

// 64 KB holds a whole screen at any of the four bases: the highest, C000, ends at EFFF.
constexpr int planeSize = 0x10000;
constexpr int defaultBase = 0xC000;

// Two planes of plain memory wired straight to a renderer. Tests write the planes, call
// renderFrame and compare pixels; nothing is drawn until they ask for it.
class OrionRendererTest : public testing::Test {
protected:
    OrionRendererTest()
    {
        // EXPECT and not ASSERT, because ASSERT returns from the function and gtest does not allow
        // that in a constructor.
        EXPECT_TRUE(renderer.setScreenMemory(&screen));
        EXPECT_TRUE(renderer.setColorMemory(&color));
    }

    // Every byte of both planes the same.
    void fillPlanes(uint8_t screenByte, uint8_t colorByte)
    {
        std::fill(screen.getBuffer(), screen.getBuffer() + planeSize, screenByte);
        std::fill(color.getBuffer(), color.getBuffer() + planeSize, colorByte);
    }

    // Copies count pixels of one line from the frame last rendered; it does not render, so a
    // change in memory shows only after renderFrame. Nothing checks the range: x + count must stay
    // within the frame's width and y within its height.
    std::vector<uint32_t> pixels(int x, int y, int count)
    {
        CrtFrame frame = renderer.getFrame();
        return std::vector<uint32_t>(frame.pixels + y * frame.width + x, frame.pixels + y * frame.width + x + count);
    }

    // The order of these members matters: the emulation is built before the devices and destroyed
    // after them, and the planes outlive the renderer that was given their addresses.
    TestEmulation emulation;
    Ram screen{planeSize};
    Ram color{planeSize};
    OrionRenderer renderer;
};

constexpr uint32_t K = 0x000000;

} // namespace

TEST_F(OrionRendererTest, EachModeColoursTheScreenBitsFromTheColourPlane)
{
    // Screen byte A5 and colour byte 3C unless a case says otherwise: the
    // pixels of one column, leftmost first, in every column and line.
    struct Case {
        // The register as the program writes it, palette in bit 0 and mode above: 5 is mode 2 with
        // palette 1.
        int modeRegister;
        const char* colorMode;
        uint8_t colorByte;
        std::vector<uint32_t> expected;
    };
    const uint32_t G = 0x00C000, C = 0x00C0C0, Y = 0xC0C000, W = 0xC0C0C0;
    const uint32_t R = 0xC00000, B = 0x0000C0, M = 0xC000C0;
    // A5 is 1010 0101, so with two colours the set bits put the foreground at pixels 0, 2, 5 and
    // 7. With four colours 3C, 0011 1100, is paired with it bit by bit: pixel 0 is (1,0), pixel 1
    // (0,0), pixel 2 (1,1) and pixel 3 (0,1), which in palette 0 are green, black, blue and red.
    // With sixteen, 4A gives red (4) for clear bits and bright green (A) for set ones.
    const Case cases[] = {
        // Two colours: green on black, yellow on cyan.
        {0, "color", 0x3C, {G, K, G, K, K, G, K, G}},
        {1, "color", 0x3C, {Y, C, Y, C, C, Y, C, Y}},
        {0, "mono", 0x3C, {W, K, W, K, K, W, K, W}},
        {1, "mono", 0x3C, {W, W, W, W, W, W, W, W}},
        // Blank, whatever the palette.
        {2, "color", 0x3C, {K, K, K, K, K, K, K, K}},
        {3, "mono", 0x3C, {K, K, K, K, K, K, K, K}},
        // Four colours: (screen bit, colour bit) of each pixel.
        {4, "color", 0x3C, {G, K, B, R, R, B, K, G}},
        {5, "color", 0x3C, {Y, C, M, W, W, M, C, Y}},
        {4, "mono", 0x3C, {W, K, W, K, K, W, K, W}},
        {5, "mono", 0x3C, {W, C, W, C, C, W, C, W}},
        // Sixteen colours: high nibble for clear bits, low for set bits,
        // 8-15 bright; the palette bit changes nothing.
        {6, "color", 0x4A, {0x00FF00, R, 0x00FF00, R, R, 0x00FF00, R, 0x00FF00}},
        {7, "color", 0x9F, {0xFFFFFF, 0x0000FF, 0xFFFFFF, 0x0000FF, 0x0000FF, 0xFFFFFF, 0x0000FF, 0xFFFFFF}},
        {6, "color", 0x08, {K, K, K, K, K, K, K, K}},
        // In mono the green bit of each nibble decides.
        {6, "mono", 0x22, {W, W, W, W, W, W, W, W}},
        {6, "mono", 0x20, {K, W, K, W, W, K, W, K}},
        {7, "mono", 0x02, {W, K, W, K, K, W, K, W}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "register " << c.modeRegister << " " << c.colorMode);
        fillPlanes(0xA5, c.colorByte);
        renderer.setModeRegister(c.modeRegister);
        ASSERT_TRUE(renderer.setProperty("colorMode", valueList({c.colorMode})));
        renderer.renderFrame();
        CrtFrame frame = renderer.getFrame();
        ASSERT_EQ(frame.width, 384);
        ASSERT_EQ(frame.height, 256);
        // Mismatches are counted and checked once: a wrong mode would otherwise report up to 98304
        // pixels one by one. Both planes are uniform, so the eight expected colours repeat in each
        // of the 48 columns.
        int wrong = 0;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x)
                wrong += frame.pixels[y * frame.width + x] != c.expected[x % 8];
        // This check covers pixels the count already includes, but on failure it prints the
        // colours themselves.
        EXPECT_EQ(pixels(0, 0, 8), c.expected);
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(OrionRendererTest, ColumnsOf256BytesMakeTheLinesWithBitSevenLeftmost)
{
    fillPlanes(0, 0);
    // Column 5, line 7 of the screen at C000, and the byte after it, line 8.
    screen.getBuffer()[defaultBase + 5 * 256 + 7] = 0x81;
    // The next address is the next line down and not the next column: the byte for column c and
    // line y is at base + c * 256 + y. Bit 6 is the second pixel, x = 41.
    screen.getBuffer()[defaultBase + 5 * 256 + 8] = 0x40;
    renderer.renderFrame();
    const uint32_t G = 0x00C000;
    // Starts one pixel left of column 5, at x = 39, and ends one right of it, at x = 48: bits 7
    // and 0 of 0x81 fall on x = 40 and 47, and both neighbours must stay black.
    EXPECT_EQ(pixels(39, 7, 10), (std::vector<uint32_t>{K, G, K, K, K, K, K, K, G, K}));
    EXPECT_EQ(pixels(40, 8, 8), (std::vector<uint32_t>{K, G, K, K, K, K, K, K}));
    EXPECT_EQ(pixels(40, 6, 8), std::vector<uint32_t>(8, K));
}

TEST_F(OrionRendererTest, EachFrameShowsTheScreenAsItIsNowInBothBuffers)
{
    // The renderer draws again only what changed since a buffer's last frame:
    // a byte written between frames, and then a new palette, must reach both
    // pictures the window is handed.
    fillPlanes(0x00, 0x00);
    // Two frames, so that both buffers already hold a finished picture and the changes below meet
    // the redrawing of differences, not a first full drawing.
    renderer.renderFrame();
    renderer.renderFrame();
    const uint32_t G = 0x00C000;
    for (int frame = 0; frame < 2; ++frame) {
        screen.getBuffer()[defaultBase + 47 * 256 + 255] = static_cast<uint8_t>(frame ? 0x01 : 0x80);
        color.getBuffer()[defaultBase] = static_cast<uint8_t>(frame + 1); // changes nothing in mode 0
        renderer.renderFrame();
        std::vector<uint32_t> expected(8, K);
        expected[frame ? 7 : 0] = G;
        EXPECT_EQ(pixels(376, 255, 8), expected) << frame;
        EXPECT_EQ(pixels(0, 0, 8), std::vector<uint32_t>(8, K)) << frame;
    }
    // The second pass writes the same register value again, so only the other buffer is still out
    // of date: it must be redrawn although nothing has changed since the frame before.
    for (int frame = 0; frame < 2; ++frame) {
        renderer.setModeRegister(1);
        renderer.renderFrame();
        const uint32_t Y = 0xC0C000, C = 0x00C0C0;
        EXPECT_EQ(pixels(376, 255, 8), (std::vector<uint32_t>{C, C, C, C, C, C, C, Y})) << frame;
        // The screen byte here was 0 all along; the pixel turns from black to cyan through the
        // palette alone.
        EXPECT_EQ(pixels(0, 0, 1), std::vector<uint32_t>{C}) << frame;
    }
}

TEST_F(OrionRendererTest, ScreenRegisterShowsOneOfFourBasesInverted)
{
    OrionScreenSelector selector;
    EXPECT_FALSE(selector.setProperty("crtRenderer", valueList({"nothing"})));
    renderer.setName("screenTestRenderer");
    // The selector finds the renderer by its name, so the name has to be set first.
    ASSERT_TRUE(selector.setProperty("crtRenderer", valueList({"screenTestRenderer"})));
    fillPlanes(0, 0);
    // A marker at the first byte of each base: its bits tell which one shows.
    const int bases[] = {0x0000, 0x4000, 0x8000, 0xC000};
    // Base number i, at i * 4000, gets a byte that lights only pixel i of the top left column.
    for (int i = 0; i < 4; ++i)
        screen.getBuffer()[bases[i]] = static_cast<uint8_t>(0x80 >> i);
    EXPECT_EQ(renderer.getScreenBase(), 0xC000) << "after construction";
    const struct {
        uint8_t value;
        uint16_t base;
    } cases[] = {{0, 0xC000}, {1, 0x8000}, {2, 0x4000}, {3, 0x0000}, {0xFC, 0xC000}, {0x07, 0x0000}, {0x5A, 0x4000}};
    // The base is C000 less 4000 times the low two bits: 0x5A ends in binary 10, so it shows 4000.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << int(c.value));
        selector.writeByte(0xFA00, c.value);
        EXPECT_EQ(renderer.getScreenBase(), c.base);
        renderer.renderFrame();
        std::vector<uint32_t> expected(8, K);
        // The top two bits of the base are its number in the list above: 0x8000 >> 14 is 2, so the
        // third pixel is lit.
        expected[c.base >> 14] = 0x00C000;
        EXPECT_EQ(pixels(0, 0, 8), expected);
    }
    EXPECT_EQ(selector.readByte(0xFA00), 0xFF);
}

TEST_F(OrionRendererTest, ModeRegisterTakesThePaletteFromBitZeroAndTheModeAbove)
{
    OrionColorModeSelector selector;
    renderer.setName("modeTestRenderer");
    ASSERT_TRUE(selector.setProperty("crtRenderer", valueList({"modeTestRenderer"})));
    // Bits 1 and 2 are the mode and those above are ignored: 0xF9 is 1111 1001, mode 0 with
    // palette 1, and 0x0B is 1011, mode 1 with palette 1. The text of crtMode follows the mode
    // alone; mode 1, the blank one, names no number of colours.
    const struct {
        uint8_t value;
        int mode;
        int palette;
        const char* crtMode;
    } cases[] = {
        {0x00, 0, 0, "2-color 384×256@50.08Hz"},  {0x02, 1, 0, "384×256@50.08Hz"},
        {0x05, 2, 1, "4-color 384×256@50.08Hz"},  {0x06, 3, 0, "16-color 384×256@50.08Hz"},
        {0xF9, 0, 1, "2-color 384×256@50.08Hz"},  {0x0B, 1, 1, "384×256@50.08Hz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << int(c.value));
        selector.writeByte(0xF800, c.value);
        EXPECT_EQ(renderer.getMode(), c.mode);
        EXPECT_EQ(renderer.getPaletteSelect(), c.palette);
        EXPECT_EQ(renderer.getPropertyValue("crtMode"), c.crtMode);
    }
    EXPECT_EQ(selector.readByte(0xF800), 0xFF);
}

TEST_F(OrionRendererTest, VisibleAreaPutsThePictureInABlackBorder)
{
    CrtFrame first = renderer.getFrame();
    EXPECT_EQ(first.width, 384);
    EXPECT_EQ(first.height, 256);
    EXPECT_DOUBLE_EQ(first.aspectRatio, 81.0 / 110.0);
    ASSERT_NE(first.pixels, nullptr) << "a picture before the first frame";

    // With all screen bits set, mode 0 paints the whole picture green, so any black inside it or
    // green outside it means the border is misplaced.
    fillPlanes(0xFF, 0);
    ASSERT_TRUE(renderer.setProperty("visibleArea", valueList({"yes"})));
    EXPECT_EQ(renderer.getPropertyValue("visibleArea"), "yes");
    renderer.renderFrame();
    CrtFrame frame = renderer.getFrame();
    ASSERT_EQ(frame.width, 521);
    ASSERT_EQ(frame.height, 288);
    // The ratio is that of one pixel: 521 by 288 of them have to fill a 4:3 picture, which gives
    // 384 / 521, about 0.737.
    EXPECT_DOUBLE_EQ(frame.aspectRatio, 288.0 * 4 / 3 / 521);
    std::set<uint32_t> inside, border;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            // The picture is not centred: 76 pixels lie to its left and 61 to its right, 5 lines
            // above and 27 below.
            bool picture = x >= 76 && x < 76 + 384 && y >= 5 && y < 5 + 256;
            (picture ? inside : border).insert(frame.pixels[y * frame.width + x]);
        }
    EXPECT_EQ(inside, std::set<uint32_t>{0x00C000});
    EXPECT_EQ(border, std::set<uint32_t>{K});

    renderer.toggleVisibleArea();
    EXPECT_EQ(renderer.getPropertyValue("visibleArea"), "no");
    // The property reads "no" at once, but the frame is compared only after another render, which
    // draws it at the new size.
    renderer.renderFrame();
    frame = renderer.getFrame();
    EXPECT_EQ(frame.width, 384);
    EXPECT_EQ(frame.height, 256);
    EXPECT_DOUBLE_EQ(frame.aspectRatio, 81.0 / 110.0);
    EXPECT_EQ(frame.prevWidth, 521) << "the frame before stays the window's";
}

TEST_F(OrionRendererTest, PropertiesTakeOnlyTheirWordsAndBigEnoughMemories)
{
    EXPECT_EQ(renderer.getPropertyValue("colorMode"), "color");
    // Mono is not the default, so finding it again after the refused words below shows that the
    // value was kept and not reset.
    renderer.toggleColorMode();
    EXPECT_EQ(renderer.getPropertyValue("colorMode"), "mono");
    EXPECT_EQ(renderer.getPropertyValue("visibleArea"), "no");
    for (const char* word : {"Color", "colour", "", "mono "})
        EXPECT_FALSE(renderer.setProperty("colorMode", valueList({word}))) << word;
    for (const char* word : {"Yes", "true", ""})
        EXPECT_FALSE(renderer.setProperty("visibleArea", valueList({word}))) << word;
    EXPECT_EQ(renderer.getPropertyValue("colorMode"), "mono");
    EXPECT_EQ(renderer.getPropertyValue("visibleArea"), "no");

    // The renderer reads up to the highest base + 0x3000: a smaller plane
    // would be read past its end, so it is refused and the old one kept.
    Ram small(0xEFFF), enough(0xF000);
    // The highest base is C000, and 48 columns of 256 bytes take 3000 more: F000 bytes are just
    // enough, and EFFF are one short.
    small.setName("smallPlane");
    enough.setName("enoughPlane");
    // Set bits in the old plane make a refused change visible: if the renderer had dropped that
    // plane, the picture would be black.
    std::fill(screen.getBuffer(), screen.getBuffer() + planeSize, 0xFF);
    EXPECT_FALSE(renderer.setProperty("screenMemory", valueList({"smallPlane"})));
    EXPECT_FALSE(renderer.setProperty("colorMemory", valueList({"smallPlane"})));
    EXPECT_FALSE(renderer.setScreenMemory(nullptr));
    renderer.renderFrame();
    // White and not green, because colorMode is still "mono" from above.
    EXPECT_EQ(pixels(0, 0, 1), std::vector<uint32_t>{0xC0C0C0}) << "the old screen is still drawn";
    EXPECT_TRUE(renderer.setProperty("screenMemory", valueList({"enoughPlane"})));
    EXPECT_TRUE(renderer.setProperty("colorMemory", valueList({"enoughPlane"})));
}

TEST(OrionRendererWithoutMemory, DrawsBlackUntilItsPlanesAreSet)
{
    TestEmulation emulation;
    OrionRenderer renderer;
    // Registers 1 and 7 use palette 1 or sixteen colours, and with planes of zeros 1 would give
    // cyan, so black here comes from the missing memory. Registers 2 and 3 are left out, being
    // blank in any case.
    for (int mode : {0, 1, 4, 7}) {
        renderer.setModeRegister(mode);
        renderer.renderFrame();
        CrtFrame frame = renderer.getFrame();
        std::set<uint32_t> colours(frame.pixels, frame.pixels + frame.width * frame.height);
        EXPECT_EQ(colours, std::set<uint32_t>{K}) << mode;
    }
}

TEST(OrionCoreTest, RendersAtEveryDrawAndBeepsOnInte)
{
    TestEmulation emulation;
    OrionCore core;
    OrionRenderer renderer;
    GeneralSoundSource beep;
    renderer.setName("coreRenderer");
    beep.setName("coreBeep");
    // Without its objects every call does nothing.
    core.draw();
    core.inte(true);
    // Both names exist but belong to objects of the wrong kind, so a property must check the type
    // of what it finds and not just that it finds something.
    EXPECT_FALSE(core.setProperty("crtRenderer", valueList({"coreBeep"})));
    EXPECT_FALSE(core.setProperty("beepSoundSource", valueList({"coreRenderer"})));
    ASSERT_TRUE(core.setProperty("crtRenderer", valueList({"coreRenderer"})));
    ASSERT_TRUE(core.setProperty("beepSoundSource", valueList({"coreBeep"})));

    // Only the difference is compared, so the test does not depend on the number the renderer
    // starts from.
    int before = renderer.getFrame().frameNo;
    core.draw();
    core.draw();
    EXPECT_EQ(renderer.getFrame().frameNo, before + 2) << "no window needed to render";

    // Level high for the whole of the next stretch of time, then low; the
    // beeper is asked directly, the mixer standing still.
    emulation->getSoundMixer()->paused = true;
    const uint64_t start = emulation->getCurClock();
    // The value is dropped: this reading only marks the start, so that the next one covers the
    // 1000 ticks in which the level is high throughout.
    beep.sampleValue();
    core.inte(true);
    emulation->advanceCurClock(start + 1000);
    EXPECT_EQ(beep.sampleValue(), GeneralSoundSource::fullLevel);
    core.inte(false);
    // Clock positions are counted from start and not from the last step: this one ends a second
    // stretch of 1000 ticks, low throughout.
    emulation->advanceCurClock(start + 2000);
    EXPECT_EQ(beep.sampleValue(), 0);
}

TEST_F(OrionRendererTest, AStillScreenIsOnePictureAndEachChangeANewOne)
{
    // Renders and hands over the frame in one step, so the helper sees the screen as it is at each
    // call. It captures by reference and must not outlive the test.
    const auto render = [&] {
        renderer.renderFrame();
        return renderer.getFrame();
    };
    picturetest::expectPictureNumbersFollowTheScreen(render, [&] { screen.getBuffer()[defaultBase + 5] = 0x81; });
    picturetest::expectPictureNumbersFollowTheScreen(render, [&] { color.getBuffer()[defaultBase + 7] = 0x12; });
}
