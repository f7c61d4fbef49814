// The whole Mikro-80 running its monitor at the prompt: processor (its stack
// accesses through the RAM disk's mapper), keyboard scan and tape port
// through the I/O space, the screen rendered from video
// RAM once per emulated 50 Hz frame as the program does once per host frame,
// sound mixer; run flat out as with maxFps 0. With window/1 the frame is also
// drawn into the window under SDL's dummy video driver. Both monitors: the
// original one and the RK-style one.
// Reported as emulated seconds per host second ("realtime").
//
// Needs a monitor ROM and the font of the shared test data.
#include <benchmark/benchmark.h>

#include "ShippedProgram.h"

namespace {

using benchprogram::reportRealtime;
using benchprogram::runFramesRendering;
using benchprogram::ShippedProgram;

const char* const monitors[] = {"mikro80/monitor_from_disassembly.bin", "mikro80/monitor1989.bin"};

void BM_Mikro80Monitor(benchmark::State& state)
{
    ShippedProgram m(state, "mikro80",
                     {{monitors[state.range(0)], "mikro80/monitor.bin"},
                      {"mikro80/font_candidate.bin", "mikro80/font.bin"},
                      {"mikro80/romdisk.bin", "mikro80/romdisk.bin"}},
                     {"-mikro80"});
    if (!m.started())
        return;
    m.runSeconds(4); // past the memory test of the RK-style monitor
    runFramesRendering(state, m, state.range(1) != 0);
    reportRealtime(state, 1.0 / 50);
}
BENCHMARK(BM_Mikro80Monitor)
    ->ArgNames({"rkStyle", "window"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace
