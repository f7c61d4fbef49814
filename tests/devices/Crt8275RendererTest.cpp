#include <gtest/gtest.h>

#include <set>

#include "AttributeScreen.h"
#include "VideoMachine.h"

namespace {

using namespace video;

class Crt8275RendererMachine : public testing::Test {
protected:
    // Renders the attribute screen and keeps a copy of each wanted frame.
    void captureFrames(std::set<int> wanted)
    {
        m.core->onFrame = [this, wanted] {
            int frameNo = m.crt->getFrame().frameNo;
            if (!wanted.count(frameNo))
                return;
            CrtFrame frame = m.renderer->getFrame();
            Captured& c = captured[frameNo];
            c.width = frame.width;
            c.height = frame.height;
            c.aspectRatio = frame.aspectRatio;
            c.pixels.assign(frame.pixels, frame.pixels + frame.width * frame.height);
        };
        fillAttributeScreen(*m.mem);
        programAttributeScreen(m);
        m.runFrames(static_cast<size_t>(*wanted.rbegin()));
    }
    struct Captured {
        int width = 0;
        int height = 0;
        double aspectRatio = 0;
        std::vector<uint32_t> pixels;
        CrtFrame frame() const
        {
            CrtFrame f;
            f.width = width;
            f.height = height;
            f.pixels = pixels.data();
            return f;
        }
    };

    TestEmulation emulation{masterHz};
    VideoMachine m;
    std::map<int, Captured> captured;
};

TEST_F(Crt8275RendererMachine, PrimaryPictureIsPixelExact)
{
    // Frames 2, 8, 16 and 24: cursor off and on, blinking shown and hidden.
    captureFrames({2, 8, 16, 24});
    for (int frameNo : {2, 8, 16, 24}) {
        SCOPED_TRACE(frameNo);
        const Captured& c = captured[frameNo];
        ASSERT_EQ(c.width, 480);
        ASSERT_EQ(c.height, 300);
        EXPECT_EQ(firstDifference(c.frame(), expectedPrimary(frameNo)), "");
        EXPECT_NEAR(c.aspectRatio, 81.0 / 11.0 / 6 / 1.333333, 1e-9);
    }
    EXPECT_EQ(m.renderer->getPropertyValue("crtMode"), "80\u00D725\u00D712@44.73Hz");
}

TEST_F(Crt8275RendererMachine, AlternatePictureIsPixelExact)
{
    m.renderer->toggleAltRenderer();
    captureFrames({2, 12, 16});
    for (int frameNo : {2, 12, 16}) {
        SCOPED_TRACE(frameNo);
        const Captured& c = captured[frameNo];
        ASSERT_EQ(c.width, 640);
        ASSERT_EQ(c.height, 400);
        EXPECT_EQ(firstDifference(c.frame(), expectedAlt(frameNo)), "");
        EXPECT_NEAR(c.aspectRatio, 81.0 / 11.0 / 8 / 1.333333 * 16 / 12, 1e-9);
    }
}

TEST_F(Crt8275RendererMachine, VisibleAreaOfA50HzPicture)
{
    ASSERT_TRUE(m.renderer->setProperty("visibleArea", PropertyValueList("yes")));
    EXPECT_EQ(m.renderer->getPropertyValue("visibleArea"), "yes");
    captureFrames({2});
    // 92 characters a 64 us line, 704 samples of 13.5 MHz wide; 288 lines;
    // in the middle of the 480 x 300 picture.
    const int width = 449, height = 288, xOffset = 15, yOffset = 6;
    const Captured& c = captured[2];
    ASSERT_EQ(c.width, width);
    ASSERT_EQ(c.height, height);
    EXPECT_DOUBLE_EQ(c.aspectRatio, 4.0 * height / (3.0 * width));
    std::vector<uint32_t> full = expectedPrimary(2);
    std::vector<uint32_t> expected(width * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int sx = x + xOffset, sy = y + yOffset;
            if (sx >= 0 && sx < 480 && sy >= 0 && sy < 300)
                expected[y * width + x] = full[sy * 480 + sx];
        }
    EXPECT_EQ(firstDifference(c.frame(), expected), "");
}

TEST_F(Crt8275RendererMachine, NoPictureWhileTheRasterIsStopped)
{
    EXPECT_EQ(m.renderer->getPropertyValue("crtMode"), "No sync");
    m.renderer->renderFrame();
    EXPECT_EQ(m.renderer->getFrame().pixels, nullptr);
    captureFrames({2});
    EXPECT_NE(m.renderer->getFrame().pixels, nullptr);
    m.crtCommand(0xE0);
    EXPECT_EQ(m.renderer->getPropertyValue("crtMode"), "No sync");
    EXPECT_EQ(m.renderer->getFrame().pixels, nullptr);
    EXPECT_EQ(m.renderer->getFrame().frameNo, 0);
}

TEST_F(Crt8275RendererMachine, RenderingReusesItsBuffers)
{
    ASSERT_TRUE(m.renderer->setProperty("visibleArea", PropertyValueList("yes")));
    std::set<const uint32_t*> buffers;
    m.core->onFrame = [&] {
        if (m.crt->getFrame().frameNo > 3)
            buffers.insert(m.renderer->getFrame().pixels);
    };
    fillAttributeScreen(*m.mem);
    programAttributeScreen(m);
    m.runFrames(12);
    // Two frames handed out in turn, plus the uncropped picture: once the
    // sizes settle, no frame gets a buffer of its own.
    EXPECT_LE(buffers.size(), 3u);
}

TEST_F(Crt8275RendererMachine, RkModeInLineCounterMode)
{
    fillPlainScreen(*m.mem);
    m.programDma(78 * 30);
    m.crtReset(0x4D, 0x1D, 0x99, 0x93);
    m.crtCommand(0x27);
    m.runFrames(2);
    EXPECT_EQ(m.renderer->getPropertyValue("crtMode"), "78\u00D730\u00D710@50.01Hz");
    CrtFrame f = m.renderer->getFrame();
    ASSERT_EQ(f.width, 78 * 6);
    ASSERT_EQ(f.height, 30 * 10);
    // Scan line k shows font line k - 1; lines 0 and 9 are blanked for the
    // underline at line 9. Cell (0, 1): a plain character.
    uint8_t chr = m.mem->bytes[screenAddr + 1];
    for (int k = 0; k < 10; ++k) {
        uint8_t g = mainFontByte(chr, (k == 0 ? 9 : k - 1) & 7);
        for (int x = 0; x < 6; ++x) {
            bool on = k != 0 && k != 9 && !(g & (0x20 >> x));
            ASSERT_EQ(f.pixels[k * f.width + 6 + x], on ? TestRenderer::grey : 0u) << k << "," << x;
        }
    }
}

TEST_F(Crt8275RendererMachine, UnderlineFromTheNextCellAndNoReverse)
{
    m.renderer->setLtenFromNextChar(true);
    m.renderer->setReverseEnabled(false);
    captureFrames({8});
    const Captured& c = captured[8];
    ASSERT_EQ(c.width, 480);
    auto pixel = [&](int x, int y) { return c.pixels[y * 480 + x]; };
    // Row 3, columns 6-9 are underlined: the lit line shows under 5-8.
    // Column 5 holds the field attribute and shows no glyph of its own.
    for (int col = 4; col <= 9; ++col) {
        bool lit = col >= 5 && col <= 8;
        for (int x = 0; x < 6; ++x) {
            bool glyph = col != 5 && !(mainFontByte(plainChar(3, col), underline) & (0x20 >> x));
            EXPECT_EQ(pixel(col * 6 + x, 3 * 12 + underline) == TestRenderer::grey, lit || glyph) << col;
        }
    }
    // The cursor at (5, 1) lights the line under column 4.
    EXPECT_EQ(pixel(4 * 6, 12 + underline), TestRenderer::grey);
    // Reverse cells of row 2 look like normal ones.
    uint8_t chr = plainChar(2, 12);
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(pixel(12 * 6 + x, 24), (mainFontByte(chr, 0) & (0x20 >> x)) ? 0u : TestRenderer::grey);
}

TEST_F(Crt8275RendererMachine, AlternateGlyphHeightFollowsTheRows)
{
    m.renderer->toggleAltRenderer();
    struct Case {
        uint8_t rowsParam;
        int glyph;
    };
    for (Case c : {Case{31, 16}, Case{32, 12}, Case{41, 12}, Case{42, 8}, Case{63, 8}}) {
        m.programDma(80 * 64);
        m.crtReset(0x4F, c.rowsParam, 0x70, 0x55); // 1 line a row keeps frames short
        m.crtCommand(0x23);
        size_t seen = m.core->vrtcOnTimes.size();
        m.runFrames(seen + 2);
        CrtFrame f = m.renderer->getFrame();
        EXPECT_EQ(f.height, (c.rowsParam + 1) * c.glyph) << int(c.rowsParam);
        EXPECT_EQ(f.width, 640);
    }
}

TEST_F(Crt8275RendererMachine, VisibleAreaOfA60HzPicture)
{
    // 64 x 25 x 10 with 16 retrace characters and 1 retrace row: 64.1 Hz.
    fillPlainScreen(*m.mem);
    std::vector<uint32_t> full;
    m.core->onFrame = [&] {
        if (m.crt->getFrame().frameNo == 2) {
            CrtFrame f = m.renderer->getFrame();
            full.assign(f.pixels, f.pixels + f.width * f.height);
            m.renderer->setVisibleArea(true);
        }
    };
    m.programDma(64 * 25);
    m.crtReset(0x3F, 0x18, 0x79, 0x47);
    m.loadCursor(0, 40);
    m.crtCommand(0x23);
    m.runFrames(3); // frames 2 and 3 look alike: no blink or cursor phase between
    ASSERT_EQ(full.size(), 384u * 250u);
    // 80 characters a 63.556 us line, 704 samples wide: wider than the
    // picture, which is padded on both sides; 240 of its 250 lines, from the
    // middle.
    const int width = 393, height = 240, xOffset = -4, yOffset = 5;
    CrtFrame f = m.renderer->getFrame();
    ASSERT_EQ(f.width, width);
    ASSERT_EQ(f.height, height);
    EXPECT_DOUBLE_EQ(f.aspectRatio, 4.0 * height / (3.0 * width));
    std::vector<uint32_t> expected(width * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int sx = x + xOffset, sy = y + yOffset;
            if (sx >= 0 && sx < 384 && sy >= 0 && sy < 250)
                expected[y * width + x] = full[sy * 384 + sx];
        }
    EXPECT_EQ(firstDifference(f, expected), "");
}

// A picture is painted only when it differs from the one its buffer holds
// from two frames before; every frame and the one before it must still come
// out exact while the cursor and the blinking change and while one cell shows
// another character for a few frames.
struct RepaintCase {
    const char* name;
    bool alternate;
    bool visibleArea;
    bool uncroppedAWhile = false; // frames 11 to 14 without the visible area
};

class Crt8275RendererRepaint : public Crt8275RendererMachine, public testing::WithParamInterface<RepaintCase> {
protected:
    static constexpr int changedRow = 10;
    static constexpr int changedCol = 30;
    static constexpr int changedFrom = 21; // frames 21 to 25 show the change
    static constexpr int changedUntil = 25;

    // The expected picture, with the changed cell showing its right-hand
    // neighbour's character (both plain cells) and cropped when asked.
    static std::vector<uint32_t> expected(int frameNo, bool alternate, bool visibleArea)
    {
        const int cellWidth = alternate ? 8 : 6;
        const int cellHeight = alternate ? 16 : lines;
        const int fullWidth = cols * cellWidth;
        std::vector<uint32_t> px = alternate ? expectedAlt(frameNo) : expectedPrimary(frameNo);
        if (frameNo >= changedFrom && frameNo <= changedUntil)
            for (int y = changedRow * cellHeight; y < (changedRow + 1) * cellHeight; ++y)
                for (int x = 0; x < cellWidth; ++x)
                    px[y * fullWidth + changedCol * cellWidth + x] = px[y * fullWidth + (changedCol + 1) * cellWidth + x];
        if (!visibleArea)
            return px;
        // The 50 Hz crop of the primary picture (see VisibleAreaOfA50HzPicture).
        const int width = 449, height = 288, xOffset = 15, yOffset = 6;
        std::vector<uint32_t> cropped(width * height, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                int sx = x + xOffset, sy = y + yOffset;
                if (sx >= 0 && sx < fullWidth && sy >= 0 && sy < rows * lines)
                    cropped[y * width + x] = px[sy * fullWidth + sx];
            }
        return cropped;
    }
};

TEST_P(Crt8275RendererRepaint, EveryFrameAndItsPredecessorAreExact)
{
    const RepaintCase& c = GetParam();
    if (c.alternate)
        m.renderer->toggleAltRenderer();
    m.renderer->setVisibleArea(c.visibleArea);
    const int address = screenAddr + changedRow * cols + changedCol;
    int checked = 0;
    auto cropped = [&](int frameNo) { return c.visibleArea && !(c.uncroppedAWhile && frameNo >= 11 && frameNo <= 14); };
    m.core->onFrame = [&] {
        // The first frame starts before the cursor is loaded.
        const int frameNo = m.crt->getFrame().frameNo;
        SCOPED_TRACE(frameNo);
        CrtFrame frame = m.renderer->getFrame();
        if (frameNo > 1) {
            EXPECT_EQ(firstDifference(frame, expected(frameNo, c.alternate, cropped(frameNo))), "");
        }
        if (frameNo > 2) {
            CrtFrame before;
            before.width = frame.prevWidth;
            before.height = frame.prevHeight;
            before.pixels = frame.prevPixels;
            EXPECT_EQ(firstDifference(before, expected(frameNo - 1, c.alternate, cropped(frameNo - 1))), "");
        }
        m.renderer->setVisibleArea(cropped(frameNo + 1));
        // Written after this frame's rows were fetched: the next frame shows it.
        if (frameNo == changedFrom - 1)
            m.mem->bytes[address] = plainChar(changedRow, changedCol + 1);
        if (frameNo == changedUntil)
            m.mem->bytes[address] = plainChar(changedRow, changedCol);
        ++checked;
    };
    fillAttributeScreen(*m.mem);
    programAttributeScreen(m);
    m.runFrames(42); // the cursor and the blinking turn over twice
    EXPECT_EQ(checked, 42);
}

INSTANTIATE_TEST_SUITE_P(Renderings, Crt8275RendererRepaint,
                         testing::Values(RepaintCase{"primary", false, false}, RepaintCase{"cropped", false, true},
                                         RepaintCase{"alternate", true, false},
                                         RepaintCase{"croppedThenNotAWhile", false, true, true}),
                         [](const testing::TestParamInfo<RepaintCase>& info) { return info.param.name; });

TEST(Crt8275Renderer, ShortFontDrawsBlankGlyphs)
{
    TestEmulation emulation{masterHz};
    VideoMachine m(0x41 * mainGlyphBytes + 3); // ends in the middle of "A"
    // A picture under 100 pixels keeps its size with the visible area on.
    ASSERT_TRUE(m.renderer->setProperty("visibleArea", PropertyValueList("yes")));
    m.mem->bytes[screenAddr] = 0x40;
    m.mem->bytes[screenAddr + 1] = 0x41;
    m.mem->bytes[screenAddr + 2] = 0x7F;
    m.programDma(3);
    m.crtReset(0x02, 0x00, 0x07, 0x40); // 3 characters, 1 row of 8 lines
    m.loadCursor(0, 10);
    m.crtCommand(0x20);
    m.runFrames(3);
    CrtFrame f = m.renderer->getFrame();
    ASSERT_EQ(f.width, 18);
    ASSERT_EQ(f.height, 8);
    for (int k = 0; k < 8; ++k)
        for (int x = 0; x < 18; ++x) {
            int chr = 0x40 + (x / 6 == 2 ? 0x3F : x / 6);
            bool inFont = chr * 8 + k < 0x41 * 8 + 3;
            bool on = inFont && !(mainFontByte(chr, k) & (0x20 >> (x % 6)));
            ASSERT_EQ(f.pixels[k * 18 + x], on ? TestRenderer::grey : 0u) << k << "," << x;
        }
}

TEST(Crt8275Renderer, VisibleAreaFollowsSecondaryRenderersWithoutLooping)
{
    TestEmulation emulation{masterHz};
    TestRenderer a, b;
    a.setName("a");
    b.setName("b");
    ASSERT_TRUE(a.setProperty("secondaryRenderer", PropertyValueList("b")));
    ASSERT_TRUE(b.setProperty("secondaryRenderer", PropertyValueList("a")));
    ASSERT_TRUE(a.setProperty("visibleArea", PropertyValueList("yes")));
    EXPECT_TRUE(a.getVisibleArea());
    EXPECT_TRUE(b.getVisibleArea());
    b.toggleVisibleArea();
    EXPECT_FALSE(a.getVisibleArea());
    EXPECT_FALSE(b.getVisibleArea());
    EXPECT_FALSE(a.setProperty("visibleArea", PropertyValueList("Yes")));
    EXPECT_FALSE(a.getVisibleArea());
    TestRenderer self;
    self.setName("self");
    ASSERT_TRUE(self.setProperty("secondaryRenderer", PropertyValueList("self")));
    self.setVisibleArea(true);
    EXPECT_TRUE(self.getVisibleArea());
}

TEST(Crt8275Renderer, WithoutControllerNothingIsDrawn)
{
    TestEmulation emulation{masterHz};
    TestRenderer r;
    r.renderFrame();
    r.toggleAltRenderer();
    r.renderFrame();
    EXPECT_EQ(r.getFrame().pixels, nullptr);
    EXPECT_EQ(r.getPropertyValue("crtMode"), "No sync");
    EXPECT_EQ(r.getPropertyValue("visibleArea"), "no");
    EXPECT_EQ(r.getPropertyValue("altRenderer"), "yes");
}

} // namespace
