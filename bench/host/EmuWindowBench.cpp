// The cost of one host frame of a machine window: placing, mixing the fields,
// drawing and presenting a 384 x 312 frame at 2x, in each fields-mixing mode.
// Headless (SDL's dummy driver, software renderer), so the numbers are an
// upper bound of what a GPU-backed renderer costs.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "host/EmuWindow.h"
#include "support/TestEmulation.h"

namespace {

void drawFrames(benchmark::State& state)
{
    if (!SDL_getenv("SDL_VIDEODRIVER"))
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    {
        TestEmulation emulation;
        EmuWindow window;
        window.setFrameScale(EmuWindow::FS_2X);
        window.setFieldsMixing(static_cast<int>(state.range(0)));
        const int width = 384, height = 312;
        std::vector<uint32_t> a(size_t(width) * height, 0x00C0C0C0);
        std::vector<uint32_t> b(size_t(width) * height, 0x00404040);
        CrtFrame frame;
        frame.width = frame.prevWidth = width;
        frame.height = frame.prevHeight = height;
        for (auto _ : state) {
            bool odd = (frame.frameNo & 1) != 0;
            frame.pixels = odd ? a.data() : b.data();
            frame.prevPixels = odd ? b.data() : a.data();
            window.drawFrame(frame);
            window.endDraw();
            ++frame.frameNo;
        }
        state.SetItemsProcessed(state.iterations());
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace

BENCHMARK(drawFrames)->ArgName("fieldsMixing")->DenseRange(EmuWindow::FM_NONE, EmuWindow::FM_SCANLINE)
    ->Unit(benchmark::kMicrosecond);
