// The RK-86's picture as the monitor programs the 8275 (78 x 30 characters of
// 6 x 10 pixels): what the visible area keeps of a screen filled to its
// edges, and the scale the default window shows it at.
#include <vector>

#include "Rk86Machine.h"
#include "core/AddressableDevice.h"
#include "core/EmuCommand.h"
#include "core/Platform.h"
#include "devices/CrtRenderer.h"
#include "host/EmuWindow.h"

using namespace rk86test;

namespace {

constexpr int screenStart = 0x76D0, columns = 78, rows = 30;
constexpr int cellWidth = 6, cellHeight = 10;

} // namespace

TEST_F(Rk86Machine, FullWidthScreenIsCroppedEquallyOnEverySide)
{
    start();
    runSeconds(2);
    auto* bus = find<AddressableDevice>("addrSpace");
    CrtRenderer* renderer = machine->getRenderer();
    ASSERT_TRUE(bus && renderer);
    // A different letter in each column, up to the screen's edges.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            bus->writeByte(screenStart + r * columns + c, 'A' + (c + r) % 26);
    renderer->setVisibleArea(false);
    runSeconds(0.1);
    CrtFrame whole = renderer->getFrame();
    ASSERT_EQ(whole.width, columns * cellWidth);
    ASSERT_EQ(whole.height, rows * cellHeight);
    const std::vector<uint32_t> wholePixels(whole.pixels, whole.pixels + whole.width * whole.height);

    renderer->setVisibleArea(true);
    runSeconds(0.1);
    CrtFrame cropped = renderer->getFrame();
    // 86 characters a 64 us line, 704 samples of 13.5 MHz; 288 lines. Placed
    // by the sync the crop would start at (29, 13): five characters cut on the
    // left against three on the right, and the top row gone.
    ASSERT_EQ(cropped.width, 420);
    ASSERT_EQ(cropped.height, 288);
    const int left = (whole.width - cropped.width) / 2, top = (whole.height - cropped.height) / 2;
    EXPECT_EQ(left, 4 * cellWidth);
    EXPECT_EQ(top, 6);
    // The blinking cursor may differ between the two frames.
    const Crt8275Frame& decoded = find<Crt8275>("crt")->getFrame();
    int mismatches = 0;
    for (int y = 0; y < cropped.height; ++y)
        for (int x = 0; x < cropped.width; ++x) {
            int sx = x + left, sy = y + top;
            if (sy / cellHeight == decoded.cursorRow && sx / cellWidth == decoded.cursorCol)
                continue;
            mismatches += cropped.pixels[y * cropped.width + x] != wholePixels[sy * whole.width + sx];
        }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(Rk86Machine, DefaultWindowShowsBothPicturesAtTwiceTheirSize)
{
    start();
    runSeconds(2);
    EmuWindow* window = machine->getWindow();
    ASSERT_NE(window, nullptr);
    const struct {
        const char* picture;
        int width, height; // of the frame
        int dstX, dstY, dstWidth, dstHeight;
    } pictures[] = {
        // Corrected to 4:3, each picture line two window lines.
        {"visible area", 420, 288, 48, 12, 768, 576},
        {"whole raster", 468, 300, 1, 0, 862, 600},
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.picture);
        machine->draw();
        ASSERT_EQ(window->getCurWidth(), 864);
        ASSERT_EQ(window->getCurHeight(), 600);
        CrtFrame frame = machine->getRenderer()->getFrame();
        EXPECT_EQ(frame.width, p.width);
        EXPECT_EQ(frame.height, p.height);
        EXPECT_EQ(window->getDstX(), p.dstX);
        EXPECT_EQ(window->getDstY(), p.dstY);
        EXPECT_EQ(window->getDstWidth(), p.dstWidth);
        EXPECT_EQ(window->getDstHeight(), p.dstHeight);
        emulation->handleCommand(window, CMD_TOGGLE_VISIBLE_AREA);
        runSeconds(0.1);
    }
}
