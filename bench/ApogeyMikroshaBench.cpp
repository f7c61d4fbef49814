// The Apogey BK-01 running its monitor and the Mikrosha running the small
// monitor of its tests, flat out as with maxFps 0, headless: processor,
// screen DMA, the 8275's raster and decoding, the renderer at every retrace,
// the timer's sound and the sound mixer. Reported as emulated seconds per
// host second ("realtime").
//
// The Apogey needs its monitor ROM, font and ROM disk of the shared test data.
#include <benchmark/benchmark.h>

#include "ShippedProgram.h"
#include "bus/Ram.h"
#include "machines/mikrosha/MikroshaTestMonitor.h"

namespace {

using benchprogram::ShippedProgram;

void BM_ApogeyMonitor(benchmark::State& state)
{
    ShippedProgram apogey(state, "apogey",
                          {{"apogey/apogee.rom", "apogey/apogee.rom"},
                           {"apogey/apogee.fnt", "apogey/apogee.fnt"},
                           {"apogey/apogee_extrom_romdisk.bin", "apogey/apogee_extrom_romdisk.bin"}},
                          {"-apogey"});
    if (!apogey.started())
        return;
    apogey.runSeconds(2); // past the monitor's start-up
    benchprogram::runFrames(state, apogey, false);
    benchprogram::reportRealtime(state, 1.0 / 50);
}
BENCHMARK(BM_ApogeyMonitor)->Unit(benchmark::kMicrosecond);

void BM_MikroshaTestMonitor(benchmark::State& state)
{
    ShippedProgram mikrosha(state, "mikrosha", {}, {"-mikrosha"},
                            {{"mikrosha/mikrosha.rom", mikroshatest::testMonitor()},
                             {"mikrosha/mikrosha.fnt", mikroshatest::generatedFont()}});
    if (!mikrosha.started())
        return;
    auto* ram = dynamic_cast<Ram*>(mikrosha.emulation->findObject(mikrosha.machine->getName() + ".ram"));
    if (!ram) {
        state.SkipWithError("no RAM");
        return;
    }
    // The speaker on and counter 2 running: a tone all along.
    ram->getBuffer()[mikroshatest::portCChoice] = 0x06;
    mikrosha.runSeconds(0.2);
    benchprogram::runFrames(state, mikrosha, false);
    benchprogram::reportRealtime(state, 1.0 / 50);
}
BENCHMARK(BM_MikroshaTestMonitor)->Unit(benchmark::kMicrosecond);

} // namespace
