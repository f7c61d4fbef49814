// The whole RK-86 running its monitor: processor, screen DMA, the 8275's
// raster and decoding, the renderer at every retrace and the sound mixer, run
// flat out as with maxFps 0; with window/1 also the window drawing once per
// emulated 50 Hz frame under SDL's dummy video driver. The tape playback
// benchmark has the monitor's "I" command read a recording of its own "O"
// output through the tape player, which is also heard through the mixer.
// Reported as emulated seconds per host second ("realtime").
//
// Needs the monitor ROM and font of the shared test data.
#include <benchmark/benchmark.h>

#include <string>

#include "ShippedProgram.h"
#include "cpu/Cpu.h"
#include "devices/WavReader.h"
#include "devices/WavWriter.h"

namespace {

// The RK-86 started as the program starts it, from a program directory of
// its own with the shipped configuration and the test data's ROM and font,
// run past the monitor's start-up.
class Rk86Program : public benchprogram::ShippedProgram {
public:
    explicit Rk86Program(benchmark::State& state)
        : ShippedProgram(state, "rk86",
                         {{"rk86/mon32.bin", "rk86/mon32.bin"}, {"rk86/rk_font.bin", "rk86/rk_font.bin"}})
    {
        if (started())
            runSeconds(2);
    }
};

using benchprogram::reportRealtime;

void BM_Rk86Monitor(benchmark::State& state)
{
    Rk86Program rk(state);
    if (!rk.started())
        return;
    benchprogram::runFrames(state, rk, state.range(0) != 0);
    reportRealtime(state, 1.0 / 50);
}
BENCHMARK(BM_Rk86Monitor)->ArgName("window")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

constexpr int playbackFrames = 2500; // 50 emulated seconds

void BM_Rk86TapePlayback(benchmark::State& state)
{
    Rk86Program rk(state);
    if (!rk.started())
        return;
    // About 85 seconds of tape: the monitor saves 12 KiB, hooks aside.
    rk.machine->getCpu()->setHooksDisabled(true);
    const std::string tape = (rk.dir / "tape.wav").string();
    rk.type("O0,2FFF");
    {
        WavWriter writer(rk.machine, tape, false);
        rk.type("\r");
        rk.runSeconds(100);
    }
    rk.type("I\r");
    WavReader* reader = rk.emulation->getWavReader();
    if (!reader->openFile(tape, nullptr)) {
        state.SkipWithError("the recording does not play");
        return;
    }
    const int64_t frameTicks = rk.masterHz / 50;
    for (auto _ : state)
        rk.emulation->runTicks(frameTicks);
    if (!reader->isPlaying())
        state.SkipWithError("the tape ended before the benchmark did");
    reportRealtime(state, 1.0 / 50);
}
BENCHMARK(BM_Rk86TapePlayback)->Iterations(playbackFrames)->Unit(benchmark::kMicrosecond);

} // namespace
