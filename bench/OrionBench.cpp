// The whole Orion-128 running its firmware flat out (maxFps 0): the monitor
// waiting at its prompt, and ORDOS's shell, which the monitor's R command
// starts from the ROM disk and which runs from the paged RAM. Processor, the
// keyboard scan through the 8255, the bitmap rendered once per emulated 50 Hz
// frame as the program does once per host frame, sound mixer. With window/1
// the frame is also drawn into the window under SDL's dummy video driver.
// Reported as emulated seconds per host second ("realtime").
//
// Needs the monitor and the ROM disk of the shared test data.
#include <benchmark/benchmark.h>

#include "ShippedProgram.h"

namespace {

using benchprogram::reportRealtime;
using benchprogram::runFramesRendering;
using benchprogram::ShippedProgram;

const std::vector<benchprogram::Firmware> orionFirmware = {{"orion/m2_2rk.bin", "orion/m2_2rk.bin"},
                                                           {"orion/romdisk1.bin", "orion/romdisk1.bin"}};

void BM_OrionMonitor(benchmark::State& state)
{
    ShippedProgram m(state, "orion", orionFirmware, {"-orion"});
    if (!m.started())
        return;
    m.runSeconds(2);
    runFramesRendering(state, m, state.range(0) != 0);
    reportRealtime(state, 1.0 / 50);
}
BENCHMARK(BM_OrionMonitor)->ArgName("window")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_OrionOrdosShell(benchmark::State& state)
{
    ShippedProgram m(state, "orion", orionFirmware, {"-orion"});
    if (!m.started())
        return;
    m.runSeconds(2);
    m.type("R\r");
    m.runSeconds(2);
    runFramesRendering(state, m, false);
    reportRealtime(state, 1.0 / 50);
}
BENCHMARK(BM_OrionOrdosShell)->Unit(benchmark::kMicrosecond);

} // namespace
