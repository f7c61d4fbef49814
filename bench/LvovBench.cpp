// The whole Lvov PK-01 at its BASIC prompt: the 8080 with the waits of the
// shared RAM on every access, the ROM's keyboard scan through the 8255s and
// the sound mixer, run flat out as with maxFps 0; with window/1 also the
// screen rendered from video memory and drawn by the window once per
// emulated 50 Hz frame under SDL's dummy video driver. Reported as emulated
// seconds per host second ("realtime").
//
// Needs the ROM of the shared test data.
#include <benchmark/benchmark.h>

#include "ShippedProgram.h"

namespace {

using benchmachine::reportRealtime;

// The ROM's start-up picture lasts some six seconds before the greeting.
constexpr double bootSeconds = 9;

void BM_LvovBasic(benchmark::State& state)
{
    benchmachine::ShippedProgram lvov(state, "lvov", "lvov.conf", {"lviv.bin"}, "lvov");
    if (!lvov.started())
        return;
    lvov.runSeconds(bootSeconds);
    const int64_t frameTicks = lvov.masterHz / 50;
    for (auto _ : state) {
        lvov.emulation->runTicks(frameTicks);
        if (state.range(0))
            lvov.machine->draw();
    }
    reportRealtime(state, 1.0 / 50);
}
BENCHMARK(BM_LvovBasic)->ArgName("window")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
