// The whole Vector-06C running its boot ROM flat out (maxFps 0, headless):
// the processor with its wait states, the raster following the beam, the
// frame interrupt and the sound mixer, for the 8080 machine and its Z80
// variant. The boot ROM sits in its loader's loop, polling its devices and
// redrawing its palette every frame; the renderer builds its frames itself
// as the raster runs. Reported as emulated seconds per host second
// ("realtime").
//
// Needs the boot ROM of the shared test data.
#include <benchmark/benchmark.h>

#include "ShippedProgram.h"

namespace {

using benchprogram::reportRealtime;
using benchprogram::runFrames;
using benchprogram::ShippedProgram;

const std::vector<benchprogram::Firmware> vectorFirmware = {{"vector/unboot32k.rt", "vector/unboot32k.rt"}};

void runBootRom(benchmark::State& state, const char* option)
{
    ShippedProgram m(state, "vector", vectorFirmware, {option});
    if (!m.started())
        return;
    m.runSeconds(1); // past the boot screen
    runFrames(state, m, false);
    reportRealtime(state, 1.0 / 50);
}

void BM_Vector8080BootRom(benchmark::State& state)
{
    runBootRom(state, "-vector");
}
BENCHMARK(BM_Vector8080BootRom)->Unit(benchmark::kMicrosecond);

void BM_VectorZ80BootRom(benchmark::State& state)
{
    runBootRom(state, "-vectorz80");
}
BENCHMARK(BM_VectorZ80BootRom)->Unit(benchmark::kMicrosecond);

} // namespace
