// The Lvov screen from its video RAM: four pixels a byte, each code coloured
// through the palette register, the 256 x 256 screen and the television
// picture around it, and the renderer's properties.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "bus/Ram.h"
#include "machines/MiniMachine.h"
#include "machines/lvov/LvovRenderer.h"
#include "support/RecordingHost.h"
#include "support/PictureNumbers.h"

using namespace machinetest;

namespace {

constexpr uint32_t black = 0x000000, blue = 0x0000FF, green = 0x00FF00, cyan = 0x00FFFF, red = 0xFF0000,
                   magenta = 0xFF00FF, yellow = 0xFFFF00, white = 0xFFFFFF;

class LvovRendererTest : public testing::Test {
protected:
    MiniMachine m{"Ram videoRam = 0x4000\n"
                  "LvovRenderer renderer\n"
                  "renderer.screenMemory = &videoRam\n"};
    LvovRenderer* renderer = m.find<LvovRenderer>("renderer");
    uint8_t* video = nullptr;

    void SetUp() override
    {
        ASSERT_NE(renderer, nullptr) << recordingHost().log();
        video = m.find<Ram>("videoRam")->getBuffer();
    }
    CrtFrame render()
    {
        renderer->renderFrame();
        return renderer->getFrame();
    }
    static uint32_t pixel(const CrtFrame& frame, int x, int y) { return frame.pixels[y * frame.width + x]; }
};

TEST_F(LvovRendererTest, EachByteIsFourPixelsOfTwoBitsFromItsTwoHalves)
{
    // 8C: pixel 0 takes bits 7 and 3, pixel 1 bits 6 and 2 ... codes 3, 1, 0, 0.
    video[0] = 0x8C;
    renderer->setPaletteReg(0);
    const CrtFrame frame = render();
    ASSERT_EQ(frame.width, 256);
    ASSERT_EQ(frame.height, 256);
    EXPECT_EQ(pixel(frame, 0, 0), LvovRenderer::lvovPalette[6]);
    EXPECT_EQ(pixel(frame, 1, 0), LvovRenderer::lvovPalette[5]);
    EXPECT_EQ(pixel(frame, 2, 0), LvovRenderer::lvovPalette[5]);
    EXPECT_EQ(pixel(frame, 3, 0), LvovRenderer::lvovPalette[5]);
    // The second byte of a line, and the first of the next line.
    video[1] = 0x10;
    video[64] = 0x01;
    const CrtFrame next = render();
    EXPECT_EQ(pixel(next, 7, 0), LvovRenderer::colourOf(2, 0));
    EXPECT_EQ(pixel(next, 3, 1), LvovRenderer::colourOf(1, 0));
}

TEST_F(LvovRendererTest, PaletteRegisterColoursEachCode)
{
    const struct {
        uint8_t palette;
        uint32_t colours[4]; // of codes 0 to 3
    } cases[] = {
        {0x00, {magenta, magenta, green, yellow}},
        // The ROM's own: a black screen, blue, green and red.
        {0x0F, {black, blue, green, red}},
        {0x7F, {white, yellow, magenta, cyan}},
        // Bit 4 turns red round in every code.
        {0x10, {blue, blue, yellow, green}},
    };
    for (const auto& c : cases)
        for (int code = 0; code < 4; ++code)
            EXPECT_EQ(LvovRenderer::colourOf(code, c.palette), c.colours[code])
                << "palette " << int(c.palette) << " code " << code;
    // Port B's bit 7 is no palette bit.
    renderer->setPaletteReg(0xFF);
    EXPECT_EQ(renderer->getPaletteReg(), 0x7F);
}

TEST_F(LvovRendererTest, VisibleAreaPutsTheScreenIntoATelevisionPicture)
{
    std::fill(video, video + 0x4000, 0xFF); // code 3 all over
    renderer->setPaletteReg(0x0F);
    EXPECT_DOUBLE_EQ(render().aspectRatio, 81.0 / 55.0);

    ASSERT_TRUE(renderer->setProperty("visibleArea", PropertyValueList("yes")));
    const CrtFrame frame = render();
    ASSERT_EQ(frame.width, 261);
    ASSERT_EQ(frame.height, 288);
    EXPECT_DOUBLE_EQ(frame.aspectRatio, 288.0 * 4 / 3 / 261);
    for (int y : {0, 24, 25, 280, 281, 287})
        for (int x : {0, 255, 256, 260}) {
            const bool screen = y >= 25 && y <= 280 && x <= 255;
            EXPECT_EQ(pixel(frame, x, y), screen ? red : black) << x << "," << y;
        }
    renderer->toggleVisibleArea();
    EXPECT_EQ(renderer->getPropertyValue("visibleArea"), "no");
    EXPECT_EQ(render().width, 256);
}

TEST_F(LvovRendererTest, PropertiesAndTheFramesBeforeAndAfter)
{
    EXPECT_EQ(renderer->getPropertyValue("crtMode"), "256×256@48.83Hz");
    EXPECT_EQ(renderer->getPropertyValue("visibleArea"), "no");
    EXPECT_FALSE(renderer->setProperty("visibleArea", PropertyValueList("Yes")));
    EXPECT_FALSE(renderer->setProperty("secondaryRenderer", PropertyValueList("renderer")))
        << "a renderer of its own, followed by none";
    EXPECT_EQ(renderer->getPropertyValue("visibleArea"), "no");
    // Two frames in a row: the older one is the previous frame.
    const CrtFrame first = render();
    const CrtFrame second = render();
    EXPECT_EQ(second.frameNo, first.frameNo + 1);
    EXPECT_EQ(second.prevPixels, first.pixels);
}

TEST(LvovRendererWithoutMemory, DrawsBlack)
{
    MiniMachine m("LvovRenderer renderer\n"
                  "Ram small = 0x100\n");
    auto* renderer = m.find<LvovRenderer>("renderer");
    ASSERT_NE(renderer, nullptr);
    renderer->setPaletteReg(0x7F); // code 0 would be white
    // A memory smaller than the screen is not taken.
    EXPECT_FALSE(renderer->setProperty("screenMemory", PropertyValueList("m.small")));
    renderer->renderFrame();
    const CrtFrame frame = renderer->getFrame();
    ASSERT_NE(frame.pixels, nullptr);
    std::set<uint32_t> colours(frame.pixels, frame.pixels + frame.width * frame.height);
    EXPECT_EQ(colours, std::set<uint32_t>{0});
}

TEST_F(LvovRendererTest, EveryFrameShowsTheMemoryAsItIsNow)
{
    // The two buffers take turns, each drawn again only where memory changed
    // since it last showed it: every frame must match a picture drawn whole.
    renderer->setPaletteReg(0x0F);
    const auto expectShows = [&](const char* when) {
        const CrtFrame frame = render();
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                const uint8_t b = video[y * 64 + x / 4];
                const int k = x % 4;
                const int code = ((b >> (7 - k)) & 1) << 1 | ((b >> (3 - k)) & 1);
                if (pixel(frame, x, y) != LvovRenderer::colourOf(code, renderer->getPaletteReg())) {
                    ADD_FAILURE() << when << ": pixel " << x << "," << y;
                    return;
                }
            }
    };
    expectShows("first");
    video[100] = 0xF0;
    expectShows("a byte changed");
    expectShows("the other buffer");
    video[100] = 0x00;
    video[0x3FFF] = 0x0F;
    expectShows("two more changes");
    expectShows("them in the other buffer");
    renderer->setPaletteReg(0x55);
    expectShows("another palette");
    expectShows("it in the other buffer");
    ASSERT_TRUE(renderer->setProperty("visibleArea", PropertyValueList("yes")));
    render();
    ASSERT_TRUE(renderer->setProperty("visibleArea", PropertyValueList("no")));
    video[5000] = 0x33;
    expectShows("after the television picture");
    expectShows("and in the other buffer");
}

TEST_F(LvovRendererTest, AStillScreenIsOnePictureAndEachChangeANewOne)
{
    picturetest::expectPictureNumbersFollowTheScreen([&] { return render(); }, [&] { video[100] = 0xF0; });
    picturetest::expectPictureNumbersFollowTheScreen([&] { return render(); }, [&] { renderer->setPaletteReg(0x55); });
}

} // namespace
