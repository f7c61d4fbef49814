/*
 * Checks how PalWindow turns its parameters into an SDL window and renderer, and how drawn images
 * reach the window and screenshot files. A test edits wanted(), calls applyParams() and then asks
 * SDL for ids, flags, size and position to see what was kept and what was made anew. Drawing tests
 * go through clear, drawImage and present in that order, with a screenshot requested before the
 * draw it is to capture. Pixels are compared exactly, so these draws have smoothing off. Log text
 * lands in the recording host, which has to be cleared before its contents are checked.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "ScreenshotFile.h"
#include "SdlVideoFixture.h"
#include "host/PalWindow.h"
#include "support/RecordingHost.h"

namespace {

// Opens the protected parameters, window and renderer to the tests, so that they can compare
// PalWindow's state with SDL's own.
class TestWindow : public PalWindow {
public:
    // Applied at once, so each test starts with an existing SDL window made from the default
    // parameters.
    TestWindow() { applyParams(); }
    std::string getPlatformObjectName() override { return std::string(); }
    PalWindowParams& wanted() { return params; }
    SDL_Window* sdlWindow() const { return window; }
    SDL_Renderer* sdlRenderer() const { return renderer; }
    // The window's pixels at the top left, before present.
    std::vector<uint32_t> readBack(int width, int height)
    {
        // Widened before multiplying, so the product is not computed as an int.
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        SDL_Rect rect{0, 0, width, height};
        SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_RGB888, pixels.data(), width * 4);
        // The top byte of this pixel format carries no colour and may hold anything, while the
        // frames compared against have zero there.
        for (uint32_t& pixel : pixels)
            pixel &= 0x00FFFFFF;
        return pixels;
    }
};

using PalWindowTest = SdlVideoFixture;

// A frame whose every pixel differs from its neighbours, so that any shift,
// smoothing or wrong scale shows.
std::vector<uint32_t> patternFrame(int width, int height)
{
    // The pixel at x 1, y 0 is 0x070001 and the one at x 0, y 1 is 0x000D01. The top byte stays
    // zero, as in the result of readBack().
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * width + x] =
                (static_cast<uint32_t>(x * 7 % 256) << 16) | (static_cast<uint32_t>(y * 13 % 256) << 8) |
                static_cast<uint32_t>((x + y) % 256);
    return pixels;
}

TEST_F(PalWindowTest, FirstApplyCreatesAHiddenFixedWindowWhoseRendererComesWhenNeeded)
{
    TestWindow window;
    ASSERT_NE(window.sdlWindow(), nullptr);
    Uint32 flags = SDL_GetWindowFlags(window.sdlWindow());
    EXPECT_TRUE(flags & SDL_WINDOW_HIDDEN);
    EXPECT_FALSE(flags & SDL_WINDOW_RESIZABLE);
    EXPECT_EQ(PalWindow::windowById(window.getWindowId()), &window);
    // An id that belongs to no window gives null and not some other window.
    EXPECT_EQ(PalWindow::windowById(window.getWindowId() + 1000), nullptr);
    // A window configured while hidden makes its renderer once, when it is
    // shown or first drawn into. Headless there is no accelerated renderer;
    // the software one stands in.
    EXPECT_EQ(window.sdlRenderer(), nullptr);
    // Even a change of style must not bring the renderer forward while the window stays hidden.
    window.wanted().style = PalWindow::STYLE_SIZABLE;
    window.applyParams();
    EXPECT_EQ(window.sdlRenderer(), nullptr);
    window.wanted().visible = true;
    window.applyParams();
    EXPECT_NE(window.sdlRenderer(), nullptr);

    // The other way to get a renderer: this window is never shown, and a clear is enough.
    TestWindow drawnInto;
    drawnInto.clear(0);
    EXPECT_NE(drawnInto.sdlRenderer(), nullptr);
}

TEST_F(PalWindowTest, RetitlingAndShowingKeepTheSdlWindow)
{
    TestWindow window;
    // SDL gives a newly created window a new id, so an equal id later on shows that the window was
    // kept.
    Uint32 id = window.getWindowId();
    window.wanted().title = "Kadmi: RK-86";
    window.wanted().visible = true;
    window.applyParams();
    EXPECT_EQ(window.getWindowId(), id);
    EXPECT_STREQ(SDL_GetWindowTitle(window.sdlWindow()), "Kadmi: RK-86");
    EXPECT_FALSE(SDL_GetWindowFlags(window.sdlWindow()) & SDL_WINDOW_HIDDEN);
}

TEST_F(PalWindowTest, ChangingVsyncRecreatesOnlyTheRenderer)
{
    TestWindow window;
    // Drawing first makes the renderer exist; without it the vsync change would have nothing to
    // replace.
    window.clear(0);
    Uint32 id = window.getWindowId();
    window.wanted().vsync = true;
    window.applyParams();
    EXPECT_EQ(window.getWindowId(), id);
    ASSERT_NE(window.sdlRenderer(), nullptr);
    // The new renderer draws: a screenshot through it comes out.
    std::string name = temporaryBmpName("vsync");
    // A single pixel stretched to 10 by 10, so the corner of the screenshot must have exactly this
    // colour.
    uint32_t pixel = 0x00AA55;
    window.screenshotRequest(name);
    window.drawImage(&pixel, 1, 1, 0, 0, 10, 10, false, false);
    window.present();
    ScreenshotImage shot;
    ASSERT_TRUE(loadScreenshot(name, shot));
    std::remove(name.c_str());
    EXPECT_EQ(shot.at(0, 0), 0x00AA55u);
}

TEST_F(PalWindowTest, ResizingAFixedWindowKeepsIt)
{
    TestWindow window;
    Uint32 id = window.getWindowId();
    // Size is changed on the existing window; a new one would show up as a different id.
    window.wanted().width = 640;
    window.wanted().height = 400;
    window.applyParams();
    EXPECT_EQ(window.getWindowId(), id);
    int w = 0, h = 0;
    window.getSize(w, h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 400);
}

TEST_F(PalWindowTest, FullScreenAndBackRestoresASizableWindowsGeometry)
{
    TestWindow window;
    window.wanted().style = PalWindow::STYLE_SIZABLE;
    window.applyParams();
    Uint32 sizableId = window.getWindowId();
    EXPECT_TRUE(SDL_GetWindowFlags(window.sdlWindow()) & SDL_WINDOW_RESIZABLE);
    EXPECT_EQ(PalWindow::windowById(sizableId), &window);
    // The user moves the window and drags it to another size.
    SDL_SetWindowPosition(window.sdlWindow(), 120, 70);
    // Set through SDL behind the back of wanted(), so the position and size expected at the end
    // have to be picked up from the window itself.
    SDL_SetWindowSize(window.sdlWindow(), 700, 500);

    window.wanted().style = PalWindow::STYLE_FULLSCREEN;
    window.applyParams();
    Uint32 fullId = window.getWindowId();
    // Entering full screen replaces the SDL window. The old id must stop resolving, and the new
    // one must lead to the same PalWindow object.
    EXPECT_NE(fullId, sizableId);
    EXPECT_EQ(PalWindow::windowById(sizableId), nullptr);
    EXPECT_EQ(PalWindow::windowById(fullId), &window);
    EXPECT_TRUE(SDL_GetWindowFlags(window.sdlWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_Rect bounds;
    // Full screen takes the size of the display and not the wanted width and height.
    ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
    int w = 0, h = 0;
    window.getSize(w, h);
    EXPECT_EQ(w, bounds.w);
    EXPECT_EQ(h, bounds.h);

    window.wanted().style = PalWindow::STYLE_SIZABLE;
    window.applyParams();
    int x = 0, y = 0;
    SDL_GetWindowPosition(window.sdlWindow(), &x, &y);
    window.getSize(w, h);
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 70);
    EXPECT_EQ(w, 700);
    EXPECT_EQ(h, 500);
    EXPECT_TRUE(SDL_GetWindowFlags(window.sdlWindow()) & SDL_WINDOW_RESIZABLE);
}

// Unlike a sizable window, a fixed one takes only its position from before full screen. Its size
// comes from the parameters, here changed to 512 by 384 while it filled the screen.
TEST_F(PalWindowTest, FixedWindowComesBackFromFullScreenAtItsPositionWithTheWantedSize)
{
    TestWindow window;
    SDL_SetWindowPosition(window.sdlWindow(), 40, 30);
    window.wanted().style = PalWindow::STYLE_FULLSCREEN;
    window.applyParams();
    window.wanted().style = PalWindow::STYLE_FIXED;
    window.wanted().width = 512;
    window.wanted().height = 384;
    window.applyParams();
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window.sdlWindow(), &x, &y);
    window.getSize(w, h);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 30);
    EXPECT_EQ(w, 512);
    EXPECT_EQ(h, 384);
}

// The width is doubled in each case, the height only up to 415 lines: 384x415 gives 768x830, while
// 384x416 gives 768x416. The window area drawn to is 800x600 throughout, so the file's size
// follows the image and not the target rectangle.
TEST_F(PalWindowTest, ScreenshotIsTheFrameDoubledWithSmoothingOff)
{
    const struct {
        int width, height, shotWidth, shotHeight;
    } cases[] = {
        {400, 300, 800, 600},
        {384, 416, 768, 416}, // tall frames keep their height
        {384, 415, 768, 830},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        TestWindow window;
        std::string name = temporaryBmpName("shot");
        std::vector<uint32_t> frame = patternFrame(c.width, c.height);
        window.screenshotRequest(name);
        window.clear(0);
        window.drawImage(frame.data(), c.width, c.height, 0, 0, 800, 600, false, false);
        window.present();

        ScreenshotImage shot;
        ASSERT_TRUE(loadScreenshot(name, shot));
        // Removed right after loading, so that the last check of the loop can only find a file if
        // a second one was written.
        std::remove(name.c_str());
        ASSERT_EQ(shot.width, c.shotWidth);
        ASSERT_EQ(shot.height, c.shotHeight);
        // Whole division gives 600 / 300 = 2, 416 / 416 = 1 and 830 / 415 = 2.
        int yScale = c.shotHeight / c.height;
        // Counted and checked once, as a broken 800x600 shot would otherwise print up to 480000
        // failures.
        int mismatches = 0;
        // Each shot pixel maps back to its source by whole division: column 5 comes from frame
        // column 2, and row 5 from row 2 when the height is doubled, or row 5 when it is not.
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x)
                if (shot.at(x, y) != frame[static_cast<size_t>(y / yScale) * c.width + x / 2])
                    ++mismatches;
        EXPECT_EQ(mismatches, 0);

        // The request is used up: the next frame writes nothing.
        window.drawImage(frame.data(), c.width, c.height, 0, 0, 800, 600, false, false);
        window.present();
        EXPECT_FALSE(loadScreenshot(name, shot));
    }
}

TEST_F(PalWindowTest, ScreenshotThatCannotBeWrittenIsReportedInOneLineAndDropped)
{
    TestWindow window;
    std::vector<uint32_t> frame = patternFrame(8, 8);
    // The three names fail at different points: no such directory, a name that is a directory, and
    // a device that opens but refuses the data once it is written.
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"/nonexistent-dir/shot.bmp", "No such file or directory"},
        {"/tmp", "Is a directory"},
        {"/dev/full", "No space left on device"},
    };
    for (const auto& c : cases) {
        // Without this the message of the previous case would still be in the list compared below.
        recordingHost().clear();
        window.screenshotRequest(c.name);
        window.drawImage(frame.data(), 8, 8, 0, 0, 16, 16, false, false);
        window.present();
        // Comparing the whole list checks the wording and also that the message arrived as a
        // single piece, with nothing logged beside it.
        EXPECT_EQ(recordingHost().logPieces,
                  std::vector<std::string>{std::string("Screenshot not saved: \"") + c.name + "\" cannot be written (" +
                                           c.reason + ")\n"});
    }
    recordingHost().clear();
    // A failed request must not linger or block later ones: the next one is saved and logs
    // nothing.
    std::string name = temporaryBmpName("after-failure");
    window.screenshotRequest(name);
    window.drawImage(frame.data(), 8, 8, 0, 0, 16, 16, false, false);
    window.present();
    ScreenshotImage shot;
    ASSERT_TRUE(loadScreenshot(name, shot));
    std::remove(name.c_str());
    // The 8 pixel wide frame doubled.
    EXPECT_EQ(shot.width, 16);
    EXPECT_TRUE(recordingHost().logPieces.empty());
}

TEST_F(PalWindowTest, KeptTexturesShowEveryChangeOfTheirImages)
{
    // Each frame draws its images 1:1 into the top left; the window must then
    // hold exactly the last image, whatever rows of it changed since the
    // texture it is kept in was last filled.
    TestWindow window;
    std::vector<uint32_t> image = patternFrame(40, 30);
    // Reads back before present, because SDL does not promise the drawn contents afterwards. With
    // images above 1 the same picture is drawn that many times in one frame.
    auto frame = [&](const std::vector<uint32_t>& pixels, int width, int height, int images = 1) {
        window.clear(0);
        for (int i = 0; i < images; ++i)
            window.drawImage(pixels.data(), width, height, 0, 0, width, height, false, false);
        EXPECT_EQ(window.readBack(width, height), pixels);
        window.present();
    };
    frame(image, 40, 30);
    frame(image, 40, 30); // nothing changed
    // The first, the last and an inner row, to catch a changed range that is off by one at either
    // end. Row 13 changes index 13 * 40 + 7 = 527.
    const int rows[] = {0, 29, 13};
    for (int row : rows) {
        SCOPED_TRACE(row);
        image[static_cast<size_t>(row) * 40 + 7] ^= 0x00FFFFFF;
        frame(image, 40, 30);
    }
    image[5] ^= 0x00FF00;
    // Index 1199, the very last pixel. Together with the change in row 0, the two changed rows lie
    // as far apart as they can.
    image[static_cast<size_t>(29) * 40 + 39] ^= 0x0000FF;
    frame(image, 40, 30); // the first and the last row
    // 30x40 and 40x30 both hold 1200 pixels, so a texture matched by pixel count alone would show
    // a skewed picture.
    std::vector<uint32_t> other = patternFrame(30, 40);
    frame(other, 30, 40); // another size in the same place
    frame(image, 40, 30, 4); // more images than kept textures
    // Images of one frame keep textures of their own.
    window.clear(0);
    // Drawn first and then covered: the second image fills the whole 40x30 area read back, so none
    // of this one may show through.
    window.drawImage(other.data(), 30, 40, 0, 0, 30, 40, false, false);
    window.drawImage(image.data(), 40, 30, 0, 0, 40, 30, false, false);
    EXPECT_EQ(window.readBack(40, 30), image);
}

TEST_F(PalWindowTest, WhatTheWindowShowedIsLostUntilPresented)
{
    TestWindow window;
    EXPECT_TRUE(window.needsRedraw()) << "a new window shows nothing yet";
    // Each present resets the state, so that the next check answers for the one change made after
    // it.
    window.present();
    EXPECT_FALSE(window.needsRedraw());
    window.wanted().title = "retitled";
    window.applyParams();
    EXPECT_FALSE(window.needsRedraw()) << "a new title leaves the picture";
    // A new size or a change of smoothing alters what the picture looks like, so both ask for a
    // redraw, unlike the title.
    window.wanted().width = 500;
    window.applyParams();
    EXPECT_TRUE(window.needsRedraw());
    window.present();
    window.wanted().smoothing = true;
    window.applyParams();
    EXPECT_TRUE(window.needsRedraw());
    window.present();
    window.invalidate();
    EXPECT_TRUE(window.needsRedraw());
    // Skipping a frame does not count as showing it, so the request from invalidate() stays
    // pending.
    window.skipPresent();
    EXPECT_TRUE(window.needsRedraw()) << "only a present shows it again";
}

// A null pointer, a zero width and a negative height are each ignored without reading pixels. As
// nothing was drawn, present() has no frame to save and the requested screenshot is not written.
TEST_F(PalWindowTest, EmptyOrNullImagesDrawNothing)
{
    TestWindow window;
    std::string name = temporaryBmpName("empty");
    window.screenshotRequest(name);
    window.drawImage(nullptr, 8, 8, 0, 0, 16, 16, false, false);
    uint32_t pixel = 0;
    window.drawImage(&pixel, 0, 1, 0, 0, 16, 16, false, false);
    window.drawImage(&pixel, 1, -1, 0, 0, 16, 16, false, false);
    window.present();
    ScreenshotImage shot;
    EXPECT_FALSE(loadScreenshot(name, shot));
    // Matters only when the check above fails and a file was written after all.
    std::remove(name.c_str());
}

} // namespace
