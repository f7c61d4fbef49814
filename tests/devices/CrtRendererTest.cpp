/*
 * Checks how CrtRenderer keeps two picture buffers, numbers its frames and finds a secondary
 * renderer. SolidRenderer draws a flat colour that goes up by one per frame, so the first pixel
 * tells which frame a buffer holds. The tests render some frames, take a CrtFrame from getFrame
 * and compare its pointers, sizes and number. The TestEmulation is declared before the renderers
 * and so outlives them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/TestEmulation.h"
#include "devices/CrtRenderer.h"

namespace {

// A renderer that fills its frame with one colour per frame, the way the
// bitmap renderers draw: swap, grow the buffer when needed, draw.
class SolidRenderer : public CrtRenderer {
public:
    bool active = true;
    uint32_t nextColour = 0x000001;

    void renderFrame() override
    {
        // The swap comes first: from here on pixels and bufSize belong to the older buffer, which
        // may be drawn over. Frames 1 and 2 each find too small a buffer and allocate 12 pixels;
        // frame 3 gets the first buffer back and allocates nothing. The frame number is not
        // touched here, so the base class counts it.
        swapBuffers();
        const int w = 4, h = 3;
        if (bufSize < w * h) {
            delete[] pixels;
            pixels = new uint32_t[w * h];
            bufSize = w * h;
        }
        width = w;
        height = h;
        aspectRatio = 0.75;
        for (int i = 0; i < w * h; ++i)
            pixels[i] = nextColour;
        ++nextColour;
    }
    bool isActive() override { return active; }
};

TEST(CrtRenderer, FreshRendererHandsOutNoPicture)
{
    TestEmulation emulation;
    SolidRenderer renderer;
    CrtFrame frame = renderer.getFrame();
    EXPECT_EQ(frame.pixels, nullptr);
    EXPECT_EQ(frame.prevPixels, nullptr);
    EXPECT_EQ(frame.frameNo, 0);
    EXPECT_DOUBLE_EQ(frame.aspectRatio, 1.0);
}

TEST(CrtRenderer, TwoFramesInARowLeaveTheOlderAsPrevious)
{
    TestEmulation emulation;
    SolidRenderer renderer;
    renderer.renderFrame();
    CrtFrame first = renderer.getFrame();
    ASSERT_NE(first.pixels, nullptr);
    EXPECT_EQ(first.frameNo, 1);
    EXPECT_EQ(first.pixels[0], 0x000001u);
    EXPECT_EQ(first.prevPixels, nullptr);

    renderer.renderFrame();
    CrtFrame second = renderer.getFrame();
    EXPECT_EQ(second.frameNo, 2);
    EXPECT_EQ(second.pixels[0], 0x000002u);
    ASSERT_NE(second.prevPixels, nullptr);
    // The addresses are compared: the first picture is handed on, not copied, so its pointer stays
    // good until a later frame draws over it.
    EXPECT_EQ(second.prevPixels, first.pixels);
    EXPECT_EQ(second.prevPixels[0], 0x000001u);
    EXPECT_EQ(second.prevWidth, 4);
    EXPECT_EQ(second.prevHeight, 3);
    // The aspect ratios are not exchanged: the previous one stays the base's.
    EXPECT_DOUBLE_EQ(second.aspectRatio, 0.75);
    EXPECT_DOUBLE_EQ(second.prevAspectRatio, 1.0);

    // The third frame is drawn into the buffer of the first.
    renderer.renderFrame();
    CrtFrame third = renderer.getFrame();
    EXPECT_EQ(third.pixels, first.pixels);
    EXPECT_EQ(third.prevPixels, second.pixels);
    EXPECT_EQ(third.frameNo, 3);
}

TEST(CrtRenderer, InactiveVideoYieldsNullPictureAndFrameZero)
{
    TestEmulation emulation;
    SolidRenderer renderer;
    // Two frames are drawn first, so the nulls and the zero below come from isActive answering
    // false, not from empty buffers.
    renderer.renderFrame();
    renderer.renderFrame();
    renderer.active = false;
    CrtFrame frame = renderer.getFrame();
    EXPECT_EQ(frame.pixels, nullptr);
    EXPECT_EQ(frame.prevPixels, nullptr);
    EXPECT_EQ(frame.frameNo, 0);
}

TEST(CrtRenderer, DefaultTogglesChangeNothing)
{
    TestEmulation emulation;
    SolidRenderer renderer;
    renderer.renderFrame();
    CrtFrame before = renderer.getFrame();
    // SolidRenderer overrides none of these five calls, so the base versions run; they must not
    // draw, swap or count a frame.
    renderer.toggleAltRenderer();
    renderer.toggleColorMode();
    renderer.toggleVisibleArea();
    renderer.setVisibleArea(true);
    renderer.renderUpToNow();
    CrtFrame after = renderer.getFrame();
    EXPECT_EQ(after.pixels, before.pixels);
    EXPECT_EQ(after.frameNo, before.frameNo);
    EXPECT_TRUE(renderer.isActive());
}

TEST(CrtRenderer, SecondaryRendererIsLookedUpByNameAndClass)
{
    TestEmulation emulation;
    SolidRenderer main;
    SolidRenderer other;
    other.setName("rk.crtRenderer2");
    EmuObject plain;
    plain.setName("rk.notARenderer");

    EXPECT_TRUE(main.setProperty("secondaryRenderer", PropertyValueList("rk.crtRenderer2")));
    EXPECT_EQ(main.getSecondaryRenderer(), &other);
    // A name that finds nothing, or no renderer, is refused and changes nothing.
    EXPECT_FALSE(main.setProperty("secondaryRenderer", PropertyValueList("rk.nothing")));
    EXPECT_EQ(main.getSecondaryRenderer(), &other);
    EXPECT_FALSE(main.setProperty("secondaryRenderer", PropertyValueList("rk.notARenderer")));
    EXPECT_EQ(main.getSecondaryRenderer(), &other);
    // The property reads back as an empty text even while a secondary renderer is set; only
    // getSecondaryRenderer shows it.
    EXPECT_EQ(main.getPropertyValue("secondaryRenderer"), "");
    EXPECT_FALSE(main.setProperty("unknownThing", PropertyValueList("1")));
}

} // namespace
