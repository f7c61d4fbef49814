// The whole Lvov PK-01 at its BASIC prompt: the 8080 with the waits of the
// shared RAM on every access, the ROM's keyboard scan through the 8255s, the
// sound mixer and the screen rendered from video memory once per emulated
// 50 Hz frame, run flat out as with maxFps 0; with window/1 the picture also
// drawn by the window under SDL's dummy video driver. Reported as emulated
// seconds per host second ("realtime").
//
// Needs the ROM of the shared test data.
#include <benchmark/benchmark.h>

#include "ShippedProgram.h"

namespace {

// The ROM's start-up picture lasts some six and a half seconds.
constexpr double bootSeconds = 8;

void BM_LvovBasic(benchmark::State& state)
{
    benchprogram::ShippedProgram lvov(state, "lvov", {{"lvov/lviv.bin", "lvov/lviv.bin"}}, {"-lvov"});
    if (!lvov.started())
        return;
    lvov.runSeconds(bootSeconds);
    benchprogram::runFramesRendering(state, lvov, state.range(0) != 0);
    benchprogram::reportRealtime(state, 1.0 / 50);
}
BENCHMARK(BM_LvovBasic)->ArgName("window")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
