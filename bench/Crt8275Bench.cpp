// A full frame of the RK-86 family's video: the 8275 fetching every row
// through the 8257 (charged to the processor), decoding rows, and the
// renderer drawing the frame at the start of vertical retrace. Reported as
// frames per second of host time, for the primary and alternate renderings
// and with the visible-area crop.
#include <benchmark/benchmark.h>

#include "devices/AttributeScreen.h"
#include "devices/VideoMachine.h"

namespace {

using namespace video;

void runVideoFrames(benchmark::State& state, bool alternate, bool visibleArea)
{
    TestEmulation emulation{masterHz};
    VideoMachine m;
    m.core->record = false;
    m.mem->record = false;
    m.cpu->record = false;
    if (alternate)
        m.renderer->toggleAltRenderer();
    m.renderer->setVisibleArea(visibleArea);
    fillAttributeScreen(*m.mem);
    programAttributeScreen(m);
    int frames = 0;
    m.core->onFrame = [&] { ++frames; };
    // The first frames grow the buffers; from then on a frame allocates nothing.
    while (frames < 3)
        theEmulation->runTicks(masterHz / 100);
    for (auto _ : state) {
        int target = frames + 1;
        while (frames < target)
            theEmulation->runTicks(masterHz / 1000);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Crt8275FramePrimary(benchmark::State& state)
{
    runVideoFrames(state, false, false);
}
BENCHMARK(BM_Crt8275FramePrimary)->Unit(benchmark::kMicrosecond);

void BM_Crt8275FrameAlternate(benchmark::State& state)
{
    runVideoFrames(state, true, false);
}
BENCHMARK(BM_Crt8275FrameAlternate)->Unit(benchmark::kMicrosecond);

void BM_Crt8275FrameVisibleArea(benchmark::State& state)
{
    runVideoFrames(state, false, true);
}
BENCHMARK(BM_Crt8275FrameVisibleArea)->Unit(benchmark::kMicrosecond);

// The renderer alone on the decoded 80 x 25 frame. Painting: the text colour
// changes every second frame, so that each picture differs from the one its
// buffer holds and is painted whole. Unchanged: the same picture again and
// again, which only checks that nothing changed.
void runRenderOnly(benchmark::State& state, bool repaint)
{
    TestEmulation emulation{masterHz};
    VideoMachine m;
    m.core->record = false;
    m.mem->record = false;
    m.cpu->record = false;
    if (state.range(0))
        m.renderer->toggleAltRenderer();
    fillAttributeScreen(*m.mem);
    programAttributeScreen(m);
    int frames = 0;
    m.core->onFrame = [&] { ++frames; };
    while (frames < 3)
        theEmulation->runTicks(masterHz / 100);
    uint32_t rendered = 0;
    for (auto _ : state) {
        if (repaint)
            m.renderer->textTint = (++rendered >> 1) & 1;
        m.renderer->renderFrame();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Crt8275RenderOnly(benchmark::State& state)
{
    runRenderOnly(state, true);
}
BENCHMARK(BM_Crt8275RenderOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Crt8275RenderUnchanged(benchmark::State& state)
{
    runRenderOnly(state, false);
}
BENCHMARK(BM_Crt8275RenderUnchanged)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
