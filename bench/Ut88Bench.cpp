// The whole UT-88 running monitor F at the prompt: processor (its stack
// accesses through the RAM disk's mapper), keyboard scan and tape port
// through the I/O space, the screen rendered from video RAM once per emulated
// 50 Hz frame as the program does once per host frame, sound mixer; run flat
// out as with maxFps 0. With window/1 the frame is also drawn into the window
// under SDL's dummy video driver.
// Reported as emulated seconds per host second ("realtime").
//
// Needs monitor F and the font of the shared test data.
#include <benchmark/benchmark.h>

#include "ShippedProgram.h"

namespace {

using benchprogram::reportRealtime;
using benchprogram::runFramesRendering;
using benchprogram::ShippedProgram;

void BM_Ut88Monitor(benchmark::State& state)
{
    ShippedProgram m(state, "ut88",
                     {{"ut88/ut88.rom", "ut88/ut88.rom"}, {"ut88/ut88_font_from_repo.bin", "ut88/font.bin"}},
                     {"-ut88"});
    if (!m.started())
        return;
    m.runSeconds(2);
    runFramesRendering(state, m, state.range(0) != 0);
    reportRealtime(state, 1.0 / 50);
}
BENCHMARK(BM_Ut88Monitor)->ArgName("window")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
