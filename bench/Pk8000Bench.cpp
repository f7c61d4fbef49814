// The whole PK8000 running its ROM's BASIC flat out (maxFps 0, headless):
// the 8080 with its wait states, the memory windows, the video following the
// beam and drawing every line, the frame interrupt and the sound mixer; with
// window/1 also the window drawing once per emulated frame under SDL's dummy
// video driver. Reported as emulated seconds per host second ("realtime").
//
// Needs the ROM of the shared test data.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "ShippedProgram.h"

namespace {

void BM_Pk8000Basic(benchmark::State& state)
{
    benchprogram::ShippedProgram pk(state, "pk8000", {{"pk8000/hobby.rom", "pk8000/hobby.rom"}}, {"-pk8000"});
    if (!pk.started())
        return;
    pk.runSeconds(2); // past the greeting
    // One frame of the video, which builds its pictures itself: 308 lines of 64 us.
    const double frameSeconds = 308 * 64e-6;
    const auto frameTicks = static_cast<uint64_t>(frameSeconds * static_cast<double>(pk.masterHz));
    for (auto _ : state) {
        pk.emulation->runTicks(frameTicks);
        if (state.range(0))
            pk.machine->draw();
    }
    benchprogram::reportRealtime(state, frameSeconds);
}
BENCHMARK(BM_Pk8000Basic)->ArgName("window")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
