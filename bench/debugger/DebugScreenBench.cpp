// The debugger redraws and rasterises its whole screen every host frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "debugger/DebugFont.h"
#include "debugger/DebugLayout.h"
#include "debugger/DebugScreen.h"

namespace {

// Screen, font and pixel buffer are set up once outside the timing; each iteration then clears the
// cells, fills them with hex and character dumps and turns them into pixels.
void BM_DebugScreenFullLayoutFrame(benchmark::State& state)
{
    DebugScreen screen;
    const DebugLayout& layout = fullDebugLayout;
    screen.setSize(layout.cols, layout.rows);
    std::vector<uint8_t> fontBytes(DebugFont::fileSize);
    // A made pattern, so no font file is needed; the cast wraps it, as 7 * 37 = 259 gives 3.
    for (size_t i = 0; i < fontBytes.size(); ++i)
        fontBytes[i] = static_cast<uint8_t>(i * 37);
    DebugFont font;
    font.assign(fontBytes.data(), static_cast<int>(fontBytes.size()));
    // One value per pixel, 8 by 12 for each cell.
    std::vector<uint32_t> pixels(static_cast<size_t>(layout.cols) * 8 * layout.rows * 12);
    uint8_t bytes[16];
    // Runs 0x00, 0x11 up to 0xFF, since 15 * 17 = 255.
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<uint8_t>(i * 17);

    for (auto _ : state) {
        screen.fill(0, DC_CHANGED, DC_SCREEN_BG);
        // The last row keeps only the fill.
        for (int row = 0; row < layout.rows - 1; ++row) {
            screen.drawHexBytes(9, row, bytes, bytes, 16);
            screen.drawChars(59, row, bytes, bytes, 16, 1);
        }
        screen.rasterize(font, pixels.data());
        // Keeps the compiler from dropping the pixels as unused.
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_DebugScreenFullLayoutFrame);

} // namespace
