/*
 * These tests drive a real window through SDL: they build frames in memory, hand them to
 * drawFrame, and judge the result by the destination rectangle, by pixels read back from the
 * renderer, or by a screenshot file. The fixture makes the emulation before the window and takes
 * them down in reverse. Within a frame the order is fixed: a screenshot request comes first, then
 * drawFrame, then an overlay if there is one, then endDraw, after which the file can be read. The
 * derived fixture at the end adds picture numbers and a marker colour, to tell a frame that was
 * drawn from one that was skipped.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "ScreenshotFile.h"
#include "SdlVideoFixture.h"
#include "core/ObjectFactory.h"
#include "host/EmuWindow.h"
#include "support/TestEmulation.h"

namespace {

// Deriving from the window class gives the tests its renderer and its windowKind, which they read
// and set directly.
class ProbeWindow : public EmuWindow {
public:
    // The colour the window's renderer holds at a client point, before present.
    uint32_t pixelAt(int x, int y)
    {
        // Starts at black, so a read that fails gives 0, which is none of the colours the tests
        // expect from this call.
        uint32_t pixel = 0;
        SDL_Rect rect{x, y, 1, 1};
        // The last argument is the row length in bytes: one pixel of four bytes. The top byte of
        // this format carries no colour, so it is masked off and the result compares directly with
        // a 0xRRGGBB value.
        SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_RGB888, &pixel, 4);
        return pixel & 0x00FFFFFF;
    }
    // Turns the test's window into another kind without building one; WindowCommands uses it for
    // the debugger's window.
    void setKind(int kind) { windowKind = kind; }
};

// A frame of one colour per pixel pattern, owned by the test.
struct TestFrame {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    // Pixels lie row after row with no padding, so pixel (x, y) is at y * w + x. The size is
    // widened before the multiplication. The colour is a plain function pointer, so a lambda
    // passed here must not capture anything.
    TestFrame(int w, int h, uint32_t (*colour)(int x, int y)) : width(w), height(h), pixels(size_t(w) * h)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels[size_t(y) * w + x] = colour(x, y);
    }
    // There is no range check: the caller must stay inside width and height.
    uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// The frame only points into the test's pixels, so the TestFrame must outlive every use of the
// result. Without a previous frame the prev fields keep the defaults of CrtFrame, which is how a
// test says there is no earlier field.
CrtFrame frameOf(const TestFrame& current, const TestFrame* previous = nullptr, int frameNo = 1,
                 double aspectRatio = 1.0)
{
    CrtFrame frame;
    frame.width = current.width;
    frame.height = current.height;
    frame.pixels = current.pixels.data();
    frame.aspectRatio = aspectRatio;
    if (previous) {
        frame.prevWidth = previous->width;
        frame.prevHeight = previous->height;
        frame.prevPixels = previous->pixels.data();
    }
    frame.frameNo = frameNo;
    return frame;
}

// Red follows x, green follows y and blue mixes both, so a picture that is shifted, mirrored or
// has its axes swapped does not match. Pixel (1, 0) is 0x050001 and pixel (0, 1) is 0x000B01. The
// top byte stays 0, as the comparisons with screenshots need.
uint32_t pattern(int x, int y)
{
    return (uint32_t(x * 5 % 256) << 16) | (uint32_t(y * 11 % 256) << 8) | uint32_t((x ^ y) % 256);
}
// A second picture that is easy to tell from the first: at (0, 0) it gives 0x640740 where pattern
// gives 0. The tests with two fields need this to see which field a line came from.
uint32_t otherPattern(int x, int y)
{
    return (uint32_t((x + 100) % 256) << 16) | (uint32_t((2 * y + 7) % 256) << 8) | 0x40;
}

class EmuWindowTest : public SdlVideoFixture {
protected:
    // The base class goes first, since the window needs SDL's video running.
    void SetUp() override
    {
        SdlVideoFixture::SetUp();
        emulation = std::make_unique<TestEmulation>();
        window = std::make_unique<ProbeWindow>();
    }
    void TearDown() override
    {
        // The window must go while the emulation and SDL's video are still there, so the order of
        // SetUp is reversed.
        window.reset();
        emulation.reset();
        SdlVideoFixture::TearDown();
    }

    // Answers whether the window accepted the word; a refused word is a normal result here, not a
    // test failure.
    bool set(const char* property, const char* value)
    {
        return window->setProperty(property, PropertyValueList(value));
    }
    // Leaves the window sizable and at fitKeepAR, so a test that wants another scale must set it
    // after this call.
    void setClientSize(int width, int height)
    {
        // A sizable window at fitKeepAR takes the default size; then the scale wanted.
        window->setWindowStyle(EmuWindow::WS_SIZABLE);
        window->setFrameScale(EmuWindow::FS_FIT_KEEP_AR);
        window->setDefaultWindowSize(width, height);
    }
    // The order is x, y, width, height, the same as in the literal vectors the tests compare with.
    std::vector<int> rect() const
    {
        return {window->getDstX(), window->getDstY(), window->getDstWidth(), window->getDstHeight()};
    }
    // Draws one frame with a screenshot requested and reads the screenshot back.
    ScreenshotImage shoot(const CrtFrame& frame, const CrtFrame* overlay = nullptr)
    {
        // The request has to be in place before the frame is drawn, because the picture is saved
        // in the course of that frame and not when it is asked for.
        std::string name = temporaryBmpName("emuwindow");
        window->screenshotRequest(name);
        window->drawFrame(frame);
        if (overlay)
            window->drawOverlay(*overlay);
        window->endDraw();
        ScreenshotImage shot;
        // An ASSERT cannot be used in a function that returns a value. If loading fails, the test
        // goes on with an empty image and fails at its size checks.
        EXPECT_TRUE(loadScreenshot(name, shot));
        std::remove(name.c_str());
        return shot;
    }

    std::unique_ptr<TestEmulation> emulation;
    std::unique_ptr<ProbeWindow> window;
};

TEST_F(EmuWindowTest, CreatedByTheFactoryAndNamedInTheTitle)
{
    // The factory is given no properties, so the object must come up on its defaults alone. The
    // cast proves that the name leads to this very class.
    PropertyValueList none;
    std::unique_ptr<EmuObject> object(ObjectFactory::instance().create("EmuWindow", none));
    ASSERT_NE(dynamic_cast<EmuWindow*>(object.get()), nullptr);

    window->setCaption("Radio-86RK");
    EXPECT_EQ(window->getCaption(), "Radio-86RK");
    // The window's title puts the program's name and version before the caption, while getCaption
    // and the property give back the bare caption.
    EXPECT_STREQ(SDL_GetWindowTitle(SDL_GetWindowFromID(window->getWindowId())), "Kadmi " KADMI_VERSION ": Radio-86RK");
    EXPECT_EQ(window->getPropertyValue("caption"), "Radio-86RK");
    EXPECT_EQ(window->getPlatformObjectName(), "");
}

// The rows run in order on one window, so a refused row must read back what the last accepted row
// left. After "fixed", the word "Fixed" is refused and "fixed" still reads back. Moving a row can
// therefore change what its neighbours must expect.
TEST_F(EmuWindowTest, PropertiesAcceptTheirWordsAndReadBack)
{
    // Among the refused widths, 4294967936 is 2 to the 32nd plus 640: cut to 32 bits it would look
    // like a good 640, so it must be refused before it is narrowed. Letter case counts as well, as
    // "YES" and "Fixed" show.
    const struct {
        const char* property;
        const char* value;
        bool accepted;
        // Empty for a name the window does not know, and also for fullscreen, which can be set but
        // does not read back.
        const char* readBack;
    } cases[] = {
        {"windowStyle", "sizable", true, "sizable"},
        {"windowStyle", "fixed", true, "fixed"},
        {"windowStyle", "Fixed", false, "fixed"},
        {"windowStyle", "autosize", true, "autosize"},
        {"frameScale", "2x3", true, "2x3"},
        {"frameScale", "fitKeepAR", true, "fitKeepAR"},
        {"frameScale", "6x", false, "fitKeepAR"},
        {"frameScale", "bestFit", true, "bestFit"},
        {"fieldsMixing", "interlace", true, "interlace"},
        {"fieldsMixing", "blur", false, "interlace"},
        {"fieldsMixing", "none", true, "none"},
        {"antialiasing", "yes", true, "yes"},
        {"antialiasing", "YES", false, "yes"},
        {"aspectCorrection", "yes", true, "yes"},
        {"aspectCorrection", "maybe", false, "yes"},
        {"wideScreen", "yes", true, "yes"},
        {"wideScreen", "custom", true, "custom"},
        {"wideScreen", "no", true, "no"},
        {"wideScreen", "wide", false, "no"},
        {"customScreenFormat", "1.25", true, "1.25"},
        {"customScreenFormat", "wide", false, "1.25"},
        {"defaultWindowWidth", "640", true, "640"},
        {"defaultWindowWidth", "big", false, "640"},
        {"defaultWindowWidth", "0", false, "640"},
        {"defaultWindowWidth", "16385", false, "640"},
        {"defaultWindowWidth", "4294967936", false, "640"},
        {"defaultWindowHeight", "480", true, "480"},
        {"defaultWindowHeight", "-5", false, "480"},
        {"fullscreen", "no", true, ""},
        {"fullscreen", "off", false, ""},
        {"noSuchProperty", "1", false, ""},
    };
    // The start values are checked here, before the loop overwrites them.
    EXPECT_EQ(window->getPropertyValue("customScreenFormat"), "1.667");
    EXPECT_EQ(window->getPropertyValue("wideScreen"), "no");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " " + c.value);
        EXPECT_EQ(set(c.property, c.value), c.accepted);
        EXPECT_EQ(window->getPropertyValue(c.property), c.readBack);
    }
    // "custom" keeps the wide-screen flag underneath; "no" clears both.
    EXPECT_TRUE(set("wideScreen", "yes"));
    EXPECT_TRUE(set("wideScreen", "custom"));
    EXPECT_EQ(window->getPropertyValue("wideScreen"), "custom");

    // The size property takes two values in one call and sets width and height together. It cannot
    // be read back as a pair, and a list with only one value is refused.
    PropertyValueList size;
    size.addValue("1024");
    size.addValue("768");
    EXPECT_TRUE(window->setProperty("defaultWindowSize", size));
    EXPECT_EQ(window->getPropertyValue("defaultWindowWidth"), "1024");
    EXPECT_EQ(window->getPropertyValue("defaultWindowHeight"), "768");
    EXPECT_EQ(window->getPropertyValue("defaultWindowSize"), "");
    PropertyValueList halfSize("1024");
    EXPECT_FALSE(window->setProperty("defaultWindowSize", halfSize));
}

// The window starts as autosize with bestFit, where a new default size applies at once. With a
// fixed scale such as 2x an autosize window follows the picture instead, so the default size must
// leave it alone.
TEST_F(EmuWindowTest, DefaultSizeResizesTheWindowOnlyWithoutAFixedScale)
{
    window->setDefaultWindowSize(640, 480);
    int w = 0, h = 0;
    window->getSize(w, h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    window->setFrameScale(EmuWindow::FS_2X);
    // Not applied now but remembered: the 320 x 200 given here is what the window takes below,
    // when its style becomes fixed.
    window->setDefaultWindowSize(320, 200);
    window->getSize(w, h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    // Fixed style takes the default size.
    window->setWindowStyle(EmuWindow::WS_FIXED);
    window->getSize(w, h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
}

TEST_F(EmuWindowTest, PlacementExamples)
{
    TestFrame rk(384, 256, pattern);

    // bestFit in 800 x 600: m = min(800 / 384.5, 600 / 256) = 2.
    window->drawFrame(frameOf(rk));
    // The picture is 384 * 2 = 768 by 256 * 2 = 512 and is centred: (800 - 768) / 2 = 16 and (600
    // - 512) / 2 = 44.
    EXPECT_EQ(rect(), (std::vector<int>{16, 44, 768, 512}));

    // 3x in an autosize window: placed for the old size, then the window fits.
    window->setFrameScale(EmuWindow::FS_3X);
    window->drawFrame(frameOf(rk));
    // Centring a picture larger than the window gives negative corners: (800 - 1152) / 2 = -176
    // and (600 - 768) / 2 = -84.
    EXPECT_EQ(rect(), (std::vector<int>{-176, -84, 1152, 768}));
    int w = 0, h = 0;
    window->getSize(w, h);
    EXPECT_EQ(w, 1152);
    EXPECT_EQ(h, 768);
    // The window now has the picture's size, so the second frame lands at the origin.
    window->drawFrame(frameOf(rk));
    EXPECT_EQ(rect(), (std::vector<int>{0, 0, 1152, 768}));

    // 2x3 without aspect correction: three times as wide, twice as high.
    window->setFrameScale(EmuWindow::FS_2X3);
    window->drawFrame(frameOf(rk));
    // Drawn twice because the first frame after a change of scale is still placed for the old
    // window size.
    window->drawFrame(frameOf(rk));
    EXPECT_EQ(rect(), (std::vector<int>{0, 0, 3 * 384, 2 * 256}));
    window->setAspectCorrection(true);
    // With correction on, the height is doubled to 512 and the width is 384 * 1.5 * 2 = 1152. The
    // rectangle is the same as without correction, so the two ways of reaching it are checked
    // against each other.
    window->drawFrame(frameOf(rk, nullptr, 1, 1.5));
    window->drawFrame(frameOf(rk, nullptr, 1, 1.5));
    EXPECT_EQ(rect(), (std::vector<int>{0, 0, 3 * 384, 2 * 256})); // k = 1.5, times 2

    // fitKeepAR of 400 x 300.
    TestFrame pal(400, 300, pattern);
    // Aspect correction is still on, but frameOf passes a ratio of 1.0, so it changes nothing from
    // here on.
    setClientSize(1000, 600);
    window->drawFrame(frameOf(pal));
    // The height is the limit: 600 / 300 = 2 gives 800 x 600, and the 200 columns left over are
    // split, 100 on each side.
    EXPECT_EQ(rect(), (std::vector<int>{100, 0, 800, 600}));
    setClientSize(800, 800);
    window->drawFrame(frameOf(pal));
    // Now the width is the limit: 800 / 400 = 2, and the 200 lines left over are split above and
    // below.
    EXPECT_EQ(rect(), (std::vector<int>{0, 100, 800, 600}));

    // fit stretches over the whole client area.
    window->setFrameScale(EmuWindow::FS_FIT);
    window->drawFrame(frameOf(pal));
    EXPECT_EQ(rect(), (std::vector<int>{0, 0, 800, 800}));
}

// At 1x a picture 100 wide shows the correction factor directly as a percentage in its width. The
// height stays 100 in each case, since at this scale correction stretches only the width.
TEST_F(EmuWindowTest, AspectCorrectionFactors)
{
    TestFrame frame(100, 100, pattern);
    // A fixed window takes the default size and keeps it, so it does not shrink to the small
    // picture at 1x.
    window->setWindowStyle(EmuWindow::WS_FIXED);
    window->setDefaultWindowSize(1000, 1000);
    window->setFrameScale(EmuWindow::FS_1X);
    const struct {
        const char* name;
        bool correction;
        const char* wide;
        double ar;
        int width;
    } cases[] = {
        {"off ignores the ratio", false, "no", 1.5, 100},
        {"off ignores wide screen", false, "yes", 1.0, 100},
        {"on uses the ratio", true, "no", 1.5, 150},
        {"wide screen adds 4/3", true, "yes", 0.75, 100},
        {"custom shape", true, "custom", 1.0, 125}, // 1 x 0.75 x 5/3
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window->setAspectCorrection(c.correction);
        // The custom row comes right after a "yes" row, so the wide-screen flag is still set
        // underneath. The expected 125 shows that the custom shape replaces the 4/3 factor and is
        // not multiplied with it.
        ASSERT_TRUE(set("wideScreen", c.wide));
        window->drawFrame(frameOf(frame, nullptr, 1, c.ar));
        EXPECT_EQ(window->getDstWidth(), c.width);
        EXPECT_EQ(window->getDstHeight(), 100);
    }
}

// Each bad frame is a good one with a single field spoiled, so each check is tested alone. Such a
// frame must wipe the old picture but leave the last good rectangle in place.
TEST_F(EmuWindowTest, FramesThatCannotBePlacedClearTheWindowAndKeepTheRectangle)
{
    TestFrame rk(384, 256, pattern);
    window->drawFrame(frameOf(rk));
    ASSERT_EQ(rect(), (std::vector<int>{16, 44, 768, 512}));
    // The corner lies outside the rectangle, so this is the border colour around a picture. A
    // window without a picture is cleared to a different colour, which is how the loop below tells
    // the two apart.
    EXPECT_EQ(window->pixelAt(0, 0), 0x282828u);

    CrtFrame noPicture = frameOf(rk);
    noPicture.pixels = nullptr;
    CrtFrame noWidth = frameOf(rk);
    noWidth.width = 0;
    CrtFrame negativeHeight = frameOf(rk);
    negativeHeight.height = -3;
    // Aspect correction is still off at this point, yet a ratio of zero or below must be refused
    // all the same.
    CrtFrame flatRatio = frameOf(rk, nullptr, 1, 0.0);
    CrtFrame negativeRatio = frameOf(rk, nullptr, 1, -1.0);
    for (const CrtFrame& bad : {noPicture, noWidth, negativeHeight, flatRatio, negativeRatio}) {
        window->drawFrame(bad);
        EXPECT_EQ(rect(), (std::vector<int>{16, 44, 768, 512}));
        // This point is in the middle of the picture, so an old picture left standing would show
        // here.
        EXPECT_EQ(window->pixelAt(400, 300), 0x303050u);
    }
    // A shape no picture can take is refused where it is set, so it never reaches a frame.
    window->setAspectCorrection(true);
    ASSERT_TRUE(set("wideScreen", "custom"));
    // The list has values below and above the accepted range and a word that is no number. The
    // start value must survive them all.
    for (const char* shape : {"0", "-1", "0.05", "11", "1e300", "wide"})
        EXPECT_FALSE(set("customScreenFormat", shape)) << shape;
    EXPECT_EQ(window->getPropertyValue("customScreenFormat"), "1.667");
}

// The picture is drawn at 2x from (16, 44), so a client point maps to ((x - 16) / 2, (y - 44) /
// 2), rounded down: (783, 555) gives (383, 255). The right and bottom edges are exclusive, because
// 16 + 768 = 784 and 44 + 512 = 556 are already outside.
TEST_F(EmuWindowTest, TranslateCoordsMapsClientPointsToFramePixels)
{
    int x = 10, y = 10;
    // Before the first frame there is no rectangle to map into, so every point is outside.
    EXPECT_FALSE(window->translateCoords(x, y));
    TestFrame rk(384, 256, pattern);
    window->drawFrame(frameOf(rk)); // (16, 44, 768, 512)
    const struct {
        int x, y;
        bool inside;
        int fx, fy;
    } cases[] = {
        {16, 44, true, 0, 0},     {17, 45, true, 0, 0},       {18, 46, true, 1, 1},
        {783, 555, true, 383, 255}, {15, 44, false, 15, 44}, {16, 43, false, 16, 43},
        {784, 100, false, 784, 100}, {100, 556, false, 100, 556},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // The call overwrites its arguments, so each case works on copies. For a point outside
        // they must come back unchanged.
        x = c.x;
        y = c.y;
        EXPECT_EQ(window->translateCoords(x, y), c.inside);
        EXPECT_EQ(x, c.fx);
        EXPECT_EQ(y, c.fy);
    }
}

TEST_F(EmuWindowTest, ScreenshotIsTheFrameDoubled)
{
    TestFrame frame(200, 150, pattern);
    ScreenshotImage shot = shoot(frameOf(frame));
    ASSERT_EQ(shot.width, 400);
    ASSERT_EQ(shot.height, 300);
    // Differences are counted and checked once; a check for each of the 120000 pixels would bury
    // the report when something breaks.
    int mismatches = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            mismatches += shot.at(x, y) != frame.at(x / 2, y / 2);
    EXPECT_EQ(mismatches, 0);
}

// The odd frame number decides when a new image is woven, and the even frame after it only repeats
// that image. The frames here must therefore be drawn in exactly this order, from the switch-on to
// the last.
TEST_F(EmuWindowTest, InterlaceWeavesTheTwoFieldsAtOddFramesAndHoldsAtEvenOnes)
{
    TestFrame a(64, 40, pattern);
    TestFrame b(64, 40, otherPattern);
    window->setFieldsMixing(EmuWindow::FM_INTERLACE);

    // The first frame after switching on is even: nothing is drawn over the cleared window.
    window->drawFrame(frameOf(b, &a, 2));
    EXPECT_EQ(window->pixelAt(400, 300), 0x282828u);
    // Finishes the frame begun above; the helper used next starts a frame of its own.
    window->endDraw();

    // The woven image is 64 x 80; a screenshot doubles an image that low
    // both ways, so each image line is two lines of the screenshot.
    ScreenshotImage odd = shoot(frameOf(a, &b, 3));
    ASSERT_EQ(odd.width, 128);
    ASSERT_EQ(odd.height, 160);
    int mismatches = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 128; ++x)
            mismatches += odd.at(x, y) != ((y / 2) % 2 == 0 ? a : b).at(x / 2, y / 4);
    EXPECT_EQ(mismatches, 0);

    // The even frame shows the woven image of the odd one again.
    ScreenshotImage even = shoot(frameOf(b, &a, 4));
    // The frame handed over has b as its current picture, so equal pixels prove that nothing new
    // was woven.
    EXPECT_EQ(even.pixels, odd.pixels);

    // Without a usable previous frame interlace draws scan lines.
    TestFrame small(32, 40, pattern);
    // The previous frame is 32 wide against 64, so the two cannot be woven together.
    ScreenshotImage lone = shoot(frameOf(a, &small, 5));
    EXPECT_EQ(lone.at(0, 1), a.at(0, 0));
    EXPECT_EQ(lone.at(0, 2), (a.at(0, 0) >> 2) & 0x3F3F3F);
}

// A previous frame of the right size is passed too, but the expected picture is built from the
// current one alone: this mode must ignore it.
TEST_F(EmuWindowTest, ScanlinesDarkenEveryOtherLineToAQuarter)
{
    TestFrame a(64, 40, pattern);
    TestFrame b(64, 40, otherPattern);
    window->setFieldsMixing(EmuWindow::FM_SCANLINE);
    ScreenshotImage shot = shoot(frameOf(a, &b, 1));
    ASSERT_EQ(shot.width, 128);
    ASSERT_EQ(shot.height, 160);
    int mismatches = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 128; ++x) {
            uint32_t source = a.at(x / 2, y / 4);
            // One shift divides all three channels by four. The mask drops the bits that slid into
            // the channel below: 0x010000 shifted by two is 0x004000, a false green, and the mask
            // turns it into 0.
            uint32_t expected = (y / 2) % 2 == 0 ? source : (source >> 2) & 0x3F3F3F;
            mismatches += shot.at(x, y) != expected;
        }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(EmuWindowTest, MixBlendsThePreviousFrameAtHalfStrength)
{
    // The two colours are chosen to meet in the middle: (0xC0 + 0x40) / 2 is 0x80 in red and blue,
    // and green is 0x80 in both frames.
    TestFrame a(16, 16, [](int, int) -> uint32_t { return 0xC08040; });
    TestFrame b(16, 16, [](int, int) -> uint32_t { return 0x4080C0; });
    window->setFieldsMixing(EmuWindow::FM_MIX);
    ScreenshotImage shot = shoot(frameOf(a, &b, 1));
    uint32_t pixel = shot.at(5, 5);
    // The channels are compared one by one with a tolerance of 1, since blending may round either
    // way.
    for (int shift : {16, 8, 0})
        EXPECT_NEAR(int((pixel >> shift) & 0xFF), 0x80, 1) << shift;
    // Without a previous frame of the same size only the frame shows.
    TestFrame other(8, 16, pattern);
    // The other frame is 8 wide against 16, so no blending happens and the colour must be exact.
    shot = shoot(frameOf(a, &other, 1));
    EXPECT_EQ(shot.at(5, 5), 0xC08040u);
}

TEST_F(EmuWindowTest, OverlayDrawsWithItsOwnAlphaOverTheFrame)
{
    TestFrame frame(16, 16, [](int, int) -> uint32_t { return 0x102030; });
    // The top byte of the layer is its alpha: the left half is solid white, the right half is
    // white but fully transparent.
    TestFrame layer(16, 16, [](int x, int) -> uint32_t { return x < 8 ? 0xFFFFFFFF : 0x00FFFFFF; });
    CrtFrame overlay = frameOf(layer);
    ScreenshotImage shot = shoot(frameOf(frame), &overlay);
    // The screenshot is doubled, so x = 2 is layer column 1, in the solid half, and x = 30 is
    // column 15, in the clear half. The frame below has a top byte of 0 and still shows, so alpha
    // counts for the overlay only.
    EXPECT_EQ(shot.at(2, 2), 0xFFFFFFu);
    EXPECT_EQ(shot.at(30, 2), 0x102030u);
}

// Between frames the test paints the window with a marker colour: a frame the
// window skips leaves it, a frame it draws covers it.
class FrameSkipping : public EmuWindowTest {
protected:
    // Must differ from whatever a frame or a cleared window can leave at the point that drew looks
    // at.
    static constexpr uint32_t marker = 0x123456;
    // The picture number stands for the picture's content: equal numbers promise equal pixels, and
    // 0 makes no promise. The previous field has a number of its own.
    CrtFrame numbered(const TestFrame& current, uint64_t pictureNo, const TestFrame* previous = nullptr,
                      uint64_t prevPictureNo = 0, int frameNo = 1)
    {
        CrtFrame frame = frameOf(current, previous, frameNo);
        frame.pictureNo = pictureNo;
        frame.prevPictureNo = prevPictureNo;
        return frame;
    }
    // Draws one host frame; answers whether it drew into the window.
    bool drew(const CrtFrame& frame, const CrtFrame* overlay = nullptr)
    {
        // Painting the marker must not make the window forget what it last showed, or a still
        // picture would be drawn again every time. The point looked at is inside the picture and
        // would also be covered by a plain clearing.
        window->clear(marker);
        window->drawFrame(frame);
        if (overlay)
            window->drawOverlay(*overlay);
        window->endDraw();
        // The software renderer of the tests keeps what was presented.
        return window->pixelAt(400, 300) != marker;
    }
};

// The calls build on each other: what the window last drew decides whether the next frame is
// skipped, so their order matters.
TEST_F(FrameSkipping, AStillPictureIsDrawnOnceUntilSomethingChanges)
{
    TestFrame a(384, 256, pattern);
    TestFrame b(384, 256, otherPattern);
    EXPECT_TRUE(drew(numbered(a, 7)));
    EXPECT_FALSE(drew(numbered(a, 7))) << "the same picture, placed the same";
    EXPECT_FALSE(drew(numbered(b, 7))) << "the number, not the buffer, tells the picture";
    EXPECT_TRUE(drew(numbered(a, 8)));
    EXPECT_TRUE(drew(numbered(a, 0))) << "a picture of no number is new every time";
    EXPECT_TRUE(drew(numbered(a, 0)));

    const struct {
        const char* change;
        void (*apply)(EmuWindow& w);
    } changes[] = {
        {"the window lost what it showed", [](EmuWindow& w) { w.invalidate(); }},
        {"the frame scale", [](EmuWindow& w) { w.setFrameScale(EmuWindow::FS_FIT); }},
        {"smoothing", [](EmuWindow& w) { w.handleCommand(CMD_TOGGLE_ANTIALIASING); }},
        {"the window's size", [](EmuWindow& w) { w.setDefaultWindowSize(700, 500); }},
        {"a screenshot", [](EmuWindow& w) { w.screenshotRequest(temporaryBmpName("skipping")); }},
        {"fields mixing", [](EmuWindow& w) { w.setFieldsMixing(EmuWindow::FM_SCANLINE); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        // Brings the window to a known state with picture 9 on show. The answer is not checked,
        // because in later rows that picture may already be there.
        drew(numbered(a, 9));
        c.apply(*window);
        // Any of these changes forces one redraw of an unchanged picture; the next frame must be
        // skipped again, so the change is used up by a single draw.
        EXPECT_TRUE(drew(numbered(a, 9)));
        EXPECT_FALSE(drew(numbered(a, 9)));
    }
    // The screenshot row really writes a file, which is removed here.
    std::remove(temporaryBmpName("skipping").c_str());

    // Without a picture the window is cleared once.
    CrtFrame none;
    EXPECT_TRUE(drew(none));
    EXPECT_FALSE(drew(none));
    // Picture 9 was the last one drawn before the window was cleared, but it is no longer on show,
    // so it has to be drawn anew.
    EXPECT_TRUE(drew(numbered(a, 9)));
}

TEST_F(FrameSkipping, MixedFieldsAndOverlaysCountToo)
{
    TestFrame a(64, 40, pattern);
    TestFrame b(64, 40, otherPattern);
    window->setFieldsMixing(EmuWindow::FM_MIX);
    // A blended image depends on both fields, so it counts as unchanged only if both numbers are
    // the same. A 0 for the previous field makes it new each time.
    EXPECT_TRUE(drew(numbered(a, 1, &b, 2)));
    EXPECT_FALSE(drew(numbered(a, 1, &b, 2)));
    EXPECT_TRUE(drew(numbered(a, 1, &b, 3))) << "the previous field changed";
    EXPECT_TRUE(drew(numbered(a, 1, &b, 0)));

    // Interlace weaves at odd frames; the even frame after shows the same image.
    window->setFieldsMixing(EmuWindow::FM_INTERLACE);
    // The last argument is the frame number. Frame 3 weaves pictures 1 and 2, frame 4 holds that
    // image, and frame 5 would weave the same pair again, so both are skipped. Frame 7 brings
    // picture 4 as the other field and is drawn.
    EXPECT_TRUE(drew(numbered(a, 1, &b, 2, 3)));
    EXPECT_FALSE(drew(numbered(b, 2, &a, 1, 4)));
    EXPECT_FALSE(drew(numbered(a, 1, &b, 2, 5)));
    EXPECT_TRUE(drew(numbered(a, 1, &b, 4, 7)));

    // An overlay over a still frame: drawn when it changes, with the frame
    // under it; gone, it leaves the frame bare.
    window->setFieldsMixing(EmuWindow::FM_NONE);
    TestFrame layer(64, 40, [](int x, int) -> uint32_t { return x < 8 ? 0xFFFFFFFF : 0; });
    CrtFrame overlay = numbered(layer, 20);
    EXPECT_TRUE(drew(numbered(a, 1), &overlay));
    EXPECT_FALSE(drew(numbered(a, 1), &overlay));
    // Only the number changes, not the pixels: an overlay too is recognised by its number.
    overlay.pictureNo = 21;
    EXPECT_TRUE(drew(numbered(a, 1), &overlay));
    EXPECT_FALSE(drew(numbered(a, 1), &overlay));
    EXPECT_TRUE(drew(numbered(a, 1)));
    EXPECT_FALSE(drew(numbered(a, 1)));
}

// A scale command sets several properties at once: fit turns smoothing and aspect correction on,
// 2x3 turns both off, and maximize leaves aspect correction as it was. The steps run on one
// window, each starting from the state the one before left.
TEST_F(EmuWindowTest, WindowCommands)
{
    RecordingHost& host = recordingHost();
    host.calls.clear(); // the emulation's start-up refreshes the settings window too
    window->handleCommand(CMD_SCALE_FIT);
    EXPECT_EQ(window->getPropertyValue("windowStyle"), "sizable");
    EXPECT_EQ(window->getPropertyValue("frameScale"), "fit");
    EXPECT_EQ(window->getPropertyValue("antialiasing"), "yes");
    EXPECT_EQ(window->getPropertyValue("aspectCorrection"), "yes");

    window->handleCommand(CMD_SCALE_2X3);
    EXPECT_EQ(window->getPropertyValue("windowStyle"), "autosize");
    EXPECT_EQ(window->getPropertyValue("frameScale"), "2x3");
    EXPECT_EQ(window->getPropertyValue("antialiasing"), "no");
    EXPECT_EQ(window->getPropertyValue("aspectCorrection"), "no");

    window->handleCommand(CMD_MAXIMIZE);
    EXPECT_EQ(window->getPropertyValue("windowStyle"), "sizable");
    EXPECT_EQ(window->getPropertyValue("frameScale"), "fitKeepAR");
    EXPECT_EQ(window->getPropertyValue("aspectCorrection"), "no");

    window->handleCommand(CMD_TOGGLE_ASPECT);
    EXPECT_EQ(window->getPropertyValue("aspectCorrection"), "yes");
    window->handleCommand(CMD_TOGGLE_WIDE_SCREEN);
    EXPECT_EQ(window->getPropertyValue("wideScreen"), "yes");
    ASSERT_TRUE(set("wideScreen", "custom"));
    // The word stays "custom", but the command still counts as one refresh of the settings window.
    window->handleCommand(CMD_TOGGLE_WIDE_SCREEN);
    EXPECT_EQ(window->getPropertyValue("wideScreen"), "custom");
    // Smoothing was off after 2x3 and is off again after this toggle, so it had been switched on
    // in between.
    window->handleCommand(CMD_TOGGLE_ANTIALIASING);
    EXPECT_EQ(window->getPropertyValue("antialiasing"), "no");

    int refreshes = 0;
    for (const std::string& call : host.calls)
        refreshes += call == "palRefreshConfigWindow";
    // One refresh for each of the seven commands above; setting a property directly, as done once
    // in between, adds none.
    EXPECT_EQ(refreshes, 7);

    // The debugger's window changes nothing the settings window shows.
    host.calls.clear();
    window->setKind(PalWindow::KIND_DEBUGGER);
    window->handleCommand(CMD_TOGGLE_ASPECT);
    window->handleCommand(CMD_RESET); // not a window command
    EXPECT_TRUE(host.calls.empty());
}

// Full screen ignores the chosen 2x scale. Without smoothing it takes the largest whole scale that
// fits; with smoothing it fills the display in at least one direction.
TEST_F(EmuWindowTest, FullScreenPlacesByBestFitOrFitKeepingTheRatio)
{
    TestFrame rk(384, 256, pattern);
    window->setFrameScale(EmuWindow::FS_2X);
    window->handleCommand(CMD_TOGGLE_FULLSCREEN);
    ASSERT_TRUE(window->isFullScreen());
    SDL_Rect bounds;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
    window->drawFrame(frameOf(rk));
    // Both quotients are cut to whole numbers: on a display of 1920 x 1080 they are 4 and 4, so
    // the picture would be 1536 wide.
    int m = std::min(int(bounds.w / 384.5), bounds.h / 256);
    EXPECT_EQ(window->getDstWidth(), 384 * m);
    EXPECT_EQ(window->getCurWidth(), bounds.w); // no autosize in full screen

    window->setAntialiasing(true);
    window->drawFrame(frameOf(rk));
    EXPECT_EQ(window->getDstHeight() == bounds.h || window->getDstWidth() == bounds.w, true);

    window->handleCommand(CMD_TOGGLE_FULLSCREEN);
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_EQ(window->getPropertyValue("windowStyle"), "autosize");
    int w = 0, h = 0;
    window->getSize(w, h);
    // The old size comes back. At 2x the window would shrink to 768 x 512, but only when a frame
    // is drawn, and none has been since leaving full screen.
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
}

TEST_F(EmuWindowTest, ScreenshotCommandAsksForAFileAndCancelRequestsNothing)
{
    RecordingHost& host = recordingHost();
    TestFrame frame(20, 10, pattern);
    std::string name = temporaryBmpName("command");
    // Queues the answer the recorded host gives to the file dialog, so the command gets a name
    // without a user.
    host.fileDialogAnswers.push_back(name);
    window->handleCommand(CMD_SCREENSHOT);
    ASSERT_FALSE(host.calls.empty());
    EXPECT_EQ(host.calls.back(), "palFileDialog Save screenshot BMP files (*.bmp)|*.bmp save");
    // The command only notes the name; the file appears once a whole frame has been drawn.
    window->drawFrame(frameOf(frame));
    window->endDraw();
    ScreenshotImage shot;
    ASSERT_TRUE(loadScreenshot(name, shot));
    // The file must be gone before the cancelled attempt, as the last check takes a missing file
    // as proof that nothing was written.
    std::remove(name.c_str());
    EXPECT_EQ(shot.width, 40);

    window->handleCommand(CMD_SCREENSHOT); // no answer: cancelled
    window->drawFrame(frameOf(frame));
    window->endDraw();
    EXPECT_FALSE(loadScreenshot(name, shot));
}

} // namespace
