// The Specialist's picture: the colour byte latched with every video write,
// the colour modes' pixels, the border, the toggles and the renderer's
// properties.
#include <gtest/gtest.h>

#include <set>

#include "devices/Ppi8255.h"
#include "machines/MiniMachine.h"
#include "machines/spec/SpecRenderer.h"
#include "machines/spec/SpecVideoRam.h"
#include "support/RecordingHost.h"
#include "support/PictureNumbers.h"

using namespace machinetest;

namespace {

// Builds a small machine of video memory, 8255 and renderer and checks the pixels that come out. A
// colour enters through port C by way of the circuit, or straight through setColor, and is stored
// beside the video byte by the next writeByte. The picture changes only when renderFrame paints
// it, and getFrame then hands out that picture with the one before it. So the order is colour,
// byte, render, look. Two tests, of the address mask and of the memory property, build machines of
// their own.
constexpr int portC = 2, control = 3;

class SpecVideoTest : public testing::Test {
protected:
    // The 0x3000 bytes are 48 columns of 256 lines, stored column by column: address = column *
    // 256 + line.
    MiniMachine m{"SpecVideoRam videoRam = 0x3000\n"
                  "SpecPpi8255Circuit circuit\n"
                  "circuit.videoRam = &videoRam\n"
                  "Ppi8255 ppi\n"
                  "ppi.circuit = &circuit\n"
                  "SpecRenderer renderer\n"
                  "renderer.screenMemory = &videoRam\n"};
    SpecVideoRam* videoRam = m.find<SpecVideoRam>("videoRam");
    Ppi8255* ppi = m.find<Ppi8255>("ppi");
    SpecRenderer* renderer = m.find<SpecRenderer>("renderer");

    void SetUp() override
    {
        ASSERT_TRUE(videoRam && ppi && renderer);
        ppi->writeByte(control, 0x82); // port C output, as the Monitor has it
    }
    void set(const char* property, const char* value)
    {
        // A failed ASSERT leaves only this helper; the calling test runs on in the old mode.
        ASSERT_TRUE(renderer->setProperty(property, PropertyValueList{value})) << property << " " << value;
    }
    // The pixel at (x, y) of the 384 x 256 screen in the picture just drawn.
    uint32_t pixel(int x, int y)
    {
        CrtFrame frame = renderer->getFrame();
        // A width other than 384 means the framed picture, where the screen starts 21 pixels in
        // and 10 lines down: (0, 0) is then index 10 * 417 + 21 = 4191.
        const int left = frame.width == 384 ? 0 : 21, top = frame.width == 384 ? 0 : 10;
        return frame.pixels[(y + top) * frame.width + x + left];
    }
};

} // namespace

TEST_F(SpecVideoTest, PortCColoursOnlyWhatIsWrittenAfterIt)
{
    set("colorMode", "8color");
    ppi->writeByte(portC, 0x80);         // bit 7: red taken away
    videoRam->writeByte(0x0000, 0xFF);   // column 0, line 0
    ppi->writeByte(portC, 0x50);         // bits 6 and 4: green and blue taken away
    videoRam->writeByte(0x0101, 0x80);   // column 1, line 1, leftmost pixel
    renderer->renderFrame();
    // Still cyan although port C changed before the drawing: the colour belongs to the byte from
    // the moment it was written.
    EXPECT_EQ(pixel(0, 0), 0x00FFFFu);
    EXPECT_EQ(pixel(7, 0), 0x00FFFFu);
    EXPECT_EQ(pixel(8, 1), 0xFF0000u);
    EXPECT_EQ(pixel(9, 1), 0x000000u);
    // Only bits 7, 6 and 4 of port C are colour.
    ppi->writeByte(portC, 0x2F);
    // The mask is 0xD0: 0x2F has none of its bits, 0xFF has them all.
    EXPECT_EQ(videoRam->getColor(), 0x00);
    ppi->writeByte(portC, 0xFF);
    EXPECT_EQ(videoRam->getColor(), 0xD0);
}

TEST_F(SpecVideoTest, EachColourModeColoursLitAndUnlitPixels)
{
    struct Case {
        const char* mode;
        uint8_t color;
        uint32_t lit;
        uint32_t unlit;
    };
    // Mono ignores the colour byte. 4color looks at bits 7-6 alone: 0 white, 1 red, 2 green, 3
    // blue. In 8color a set bit removes a component, so 0x90 loses red and blue and leaves green.
    // In mx the high nibble colours lit pixels and the low nibble unlit ones, with bits for blue,
    // green, red and brightness from bit 0 up: 0xB1 gives bright cyan on dark blue.
    const Case cases[] = {
        {"mono", 0x00, 0xC0C0C0, 0},     {"mono", 0xF5, 0xC0C0C0, 0},
        {"4color", 0x00, 0xFFFFFF, 0},   {"4color", 0x40, 0xFF0000, 0},   {"4color", 0x80, 0x00FF00, 0},
        {"4color", 0xFF, 0x0000FF, 0},   {"8color", 0x00, 0xFFFFFF, 0},   {"8color", 0x10, 0xFFFF00, 0},
        {"8color", 0x40, 0xFF00FF, 0},   {"8color", 0x50, 0xFF0000, 0},   {"8color", 0x80, 0x00FFFF, 0},
        {"8color", 0x90, 0x00FF00, 0},   {"8color", 0xC0, 0x0000FF, 0},   {"8color", 0xDF, 0x000000, 0},
        {"8color", 0x2F, 0xFFFFFF, 0},   {"mx", 0xB1, 0x00FFFF, 0x0000C0}, {"mx", 0x8F, 0x808080, 0xFFFFFF},
        {"mx", 0x07, 0x000000, 0xC0C0C0}, {"mx", 0xC4, 0xFF0000, 0xC00000},
    };
    for (const Case& c : cases) {
        // The trace shows the colour byte in decimal, 0xB1 as 177.
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.color));
        set("colorMode", c.mode);
        // Set directly, since port C would pass only bits 7, 6 and 4 and the mx cases need both
        // nibbles whole. It must precede the write that stores it.
        videoRam->setColor(c.color);
        videoRam->writeByte(0x2FFF, 0xA5); // column 47, line 255: 1010 0101
        renderer->renderFrame();
        // Bit 7 is the leftmost pixel.
        const uint32_t expected[8] = {c.lit, c.unlit, c.lit, c.unlit, c.unlit, c.lit, c.unlit, c.lit};
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(pixel(376 + x, 255), expected[x]) << x;
    }
}

TEST_F(SpecVideoTest, EachFrameShowsTheScreenAsItStandsInBothBuffers)
{
    // The two buffers take turns; each is painted again only where it is
    // stale, and must then match the screen exactly.
    set("colorMode", "mono");
    // Collects the 8-pixel columns holding a pixel that isn't black. It starts at index 0, so it
    // suits only the picture without a border.
    auto litColumns = [](const uint32_t* pixels, int width) {
        std::set<int> columns;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 384; ++x)
                if (pixels[y * width + x])
                    columns.insert(x / 8);
        return columns;
    };
    videoRam->writeByte(5 * 256 + 100, 0xFF);
    renderer->renderFrame();
    // The second drawing brings the other buffer up to date as well, so both start from the same
    // screen.
    renderer->renderFrame();
    CrtFrame frame = renderer->getFrame();
    EXPECT_EQ(litColumns(frame.pixels, frame.width), std::set<int>{5});
    EXPECT_EQ(litColumns(frame.prevPixels, frame.prevWidth), std::set<int>{5});

    videoRam->writeByte(5 * 256 + 100, 0x00);
    videoRam->writeByte(40 * 256 + 7, 0x01);
    renderer->renderFrame();
    frame = renderer->getFrame();
    EXPECT_EQ(litColumns(frame.pixels, frame.width), std::set<int>{40});
    EXPECT_EQ(litColumns(frame.prevPixels, frame.prevWidth), std::set<int>{5});
    // Nothing was written since the last drawing, yet this buffer still shows column 5. Changes
    // have to be tracked for each buffer separately, or the old column would come back every other
    // frame.
    renderer->renderFrame();
    frame = renderer->getFrame();
    EXPECT_EQ(litColumns(frame.pixels, frame.width), std::set<int>{40});
    EXPECT_EQ(litColumns(frame.prevPixels, frame.prevWidth), std::set<int>{40});

    // A byte drawn again in another colour is repainted, and so is the whole
    // unchanged screen in another mode.
    set("colorMode", "4color");
    // The video byte stays 0x01 and only its colour differs, so comparing video bytes alone would
    // miss the change. Its lit pixel is at x = 40 * 8 + 7 = 327.
    videoRam->setColor(0x40);
    videoRam->writeByte(40 * 256 + 7, 0x01);
    renderer->renderFrame();
    EXPECT_EQ(pixel(327, 7), 0xFF0000u);
    set("colorMode", "mx");
    renderer->renderFrame();
    // The stored colour is still 0x40; mx reads its high nibble, 4, as dark red.
    EXPECT_EQ(pixel(327, 7), 0xC00000u);
}

TEST_F(SpecVideoTest, VisibleAreaFramesThePictureInBlack)
{
    set("colorMode", "mx");
    videoRam->setColor(0x0F); // unlit pixels white: the whole picture shows
    // Colour is stored only by a write, so the zeros must be written even where the memory already
    // holds them.
    for (int a = 0; a < 0x3000; ++a)
        videoRam->writeByte(a, 0);
    set("visibleArea", "yes");
    renderer->renderFrame();
    CrtFrame frame = renderer->getFrame();
    ASSERT_EQ(frame.width, 417);
    ASSERT_EQ(frame.height, 288);
    // The ratio is that of one pixel: 417 * ratio / 288 comes to 4:3.
    EXPECT_DOUBLE_EQ(frame.aspectRatio, 288 * 4.0 / 3.0 / 417);
    int white = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            // The borders are 21 left, 12 right, 10 above and 22 below.
            const bool inside = x >= 21 && x <= 404 && y >= 10 && y <= 265;
            const uint32_t p = frame.pixels[y * frame.width + x];
            // ASSERT stops at the first wrong pixel instead of reporting up to 120096 of them.
            ASSERT_EQ(p, inside ? 0xFFFFFFu : 0u) << x << "," << y;
            white += inside;
        }
    EXPECT_EQ(white, 384 * 256);

    renderer->toggleVisibleArea();
    renderer->renderFrame();
    frame = renderer->getFrame();
    EXPECT_EQ(frame.width, 384);
    EXPECT_EQ(frame.height, 256);
    EXPECT_DOUBLE_EQ(frame.aspectRatio, 81.0 / 88.0);
    // Each picture keeps its own width, so prevPixels must be indexed with prevWidth.
    EXPECT_EQ(frame.prevWidth, 417) << "the framed picture is now the previous one";
    EXPECT_EQ(renderer->getPropertyValue("visibleArea"), "no");
}

TEST_F(SpecVideoTest, ColourToggleCyclesThreeModesAndLeavesMxAlone)
{
    EXPECT_EQ(renderer->getPropertyValue("colorMode"), "8color");
    // Starting from the default 8color, the fourth step shows the cycle closing.
    const char* const cycle[] = {"mono", "4color", "8color", "mono"};
    for (const char* mode : cycle) {
        renderer->toggleColorMode();
        EXPECT_EQ(renderer->getPropertyValue("colorMode"), mode);
    }
    set("colorMode", "mx");
    renderer->toggleColorMode();
    EXPECT_EQ(renderer->getPropertyValue("colorMode"), "mx");
    EXPECT_EQ(renderer->getPropertyValue("crtMode"), "384×256@50.08Hz");
}

TEST_F(SpecVideoTest, UnknownWordsAreRefusedAndChangeNothing)
{
    set("colorMode", "4color");
    for (const char* word : {"Mono", "16color", ""})
        EXPECT_FALSE(renderer->setProperty("colorMode", PropertyValueList{word})) << word;
    EXPECT_EQ(renderer->getPropertyValue("colorMode"), "4color");
    // Words are matched by case: "yes" is accepted elsewhere, "Yes" is not.
    EXPECT_FALSE(renderer->setProperty("visibleArea", PropertyValueList{"Yes"}));
    EXPECT_EQ(renderer->getPropertyValue("visibleArea"), "no");
}

TEST_F(SpecVideoTest, ResetPaintsEveryColourByte0x70)
{
    videoRam->setColor(0x12);
    videoRam->writeByte(5, 0xFF);
    videoRam->reset();
    EXPECT_EQ(videoRam->getColor(), SpecVideoRam::resetColor);
    // A set keeps one copy of each value, so a single element proves that the whole buffer holds
    // it.
    const std::set<uint8_t> colours(videoRam->getColorBuffer(), videoRam->getColorBuffer() + videoRam->getSize());
    EXPECT_EQ(colours, std::set<uint8_t>{0x70});
    EXPECT_EQ(videoRam->getBuffer()[5], 0xFF) << "the video bytes stay";
}

TEST(SpecVideoRamTest, ColourGoesWhereTheMaskedWriteWent)
{
    MiniMachine m{"SpecVideoRam videoRam = 0x100\nvideoRam.addrMask = 0xFF\n"};
    auto* videoRam = m.find<SpecVideoRam>("videoRam");
    ASSERT_NE(videoRam, nullptr);
    videoRam->setColor(0x40);
    // 0x1234 & 0xFF = 0x34. The colour needs the same masking, as the unmasked address lies far
    // beyond the 0x100 bytes.
    videoRam->writeByte(0x1234, 0x55);
    EXPECT_EQ(videoRam->getBuffer()[0x34], 0x55);
    EXPECT_EQ(videoRam->getColorBuffer()[0x34], 0x40);
}

TEST(SpecRendererTest, ScreenMemoryMustBeASpecVideoRam)
{
    // The refused assignment is logged and the machine is still built, leaving the renderer
    // without memory.
    MiniMachine m{"Ram plain = 0x3000\nSpecVideoRam small = 0x100\nSpecRenderer renderer\n"
                  "renderer.screenMemory = &plain\n"};
    EXPECT_NE(recordingHost().log().find("Set property m.renderer.screenMemory failed"), std::string::npos)
        << recordingHost().log();
    auto* renderer = m.find<SpecRenderer>("renderer");
    ASSERT_NE(renderer, nullptr);
    // Without video memory the picture is black; a small one shows what it has.
    renderer->renderFrame();
    CrtFrame frame = renderer->getFrame();
    ASSERT_NE(frame.pixels, nullptr);
    EXPECT_EQ(std::set<uint32_t>(frame.pixels, frame.pixels + 384 * 256), std::set<uint32_t>{0});
    ASSERT_TRUE(renderer->setProperty("screenMemory", PropertyValueList{"m.small"}));
    auto* small = m.find<SpecVideoRam>("small");
    small->setColor(0);
    // Colour 0 is white in the default 8color mode, and bit 7 lights the first pixel of the line.
    small->writeByte(0xFF, 0x80); // column 0, line 255
    renderer->renderFrame();
    frame = renderer->getFrame();
    EXPECT_EQ(frame.pixels[255 * 384], 0xFFFFFFu);
    // The 0x100 bytes cover column 0 only; the columns past their end must come out black.
    EXPECT_EQ(std::set<uint32_t>(frame.pixels, frame.pixels + 255 * 384), std::set<uint32_t>{0});
}

TEST_F(SpecVideoTest, AStillScreenIsOnePictureAndEachChangeANewOne)
{
    const auto render = [&] {
        renderer->renderFrame();
        return renderer->getFrame();
    };
    // Writes into the buffer directly, past writeByte, so the change can be noticed only from the
    // contents.
    picturetest::expectPictureNumbersFollowTheScreen(render, [&] { videoRam->getBuffer()[300] = 0x55; });
    // Here the memory stays the same and a setting alone makes the picture new.
    picturetest::expectPictureNumbersFollowTheScreen(render, [&] { set("visibleArea", "yes"); });
}
