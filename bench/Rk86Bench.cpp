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
#include "host/HostKey.h"

namespace {

// The RK-86 started as the program starts it, with the test data's ROM and
// font, run past the monitor's start-up.
class Rk86Program : public bench::ShippedProgram {
public:
    explicit Rk86Program(benchmark::State& state)
        : ShippedProgram(state, "rk86/rk86.conf",
                         {{"rk86/mon32.bin", "rk86/mon32.bin"}, {"rk86/rk_font.bin", "rk86/rk_font.bin"}})
    {
        if (started())
            runSeconds(2);
    }

    // Types a command line as the host does: key down with its text, key up.
    void type(const std::string& text)
    {
        for (char ch : text) {
            HostKey key = ch == '\r'                  ? HK_RETURN
                          : ch >= 'A' && ch <= 'Z'    ? static_cast<HostKey>(HK_A + (ch - 'A'))
                          : ch >= '1' && ch <= '9'    ? static_cast<HostKey>(HK_1 + (ch - '1'))
                          : ch == '0'                 ? HK_0
                          : ch == ','                 ? HK_COMMA
                                                      : HK_NONE;
            unsigned typed = ch == '\r' ? 0 : static_cast<unsigned char>(ch);
            emulation->processKey(machine->getWindow(), key, true, 0);
            if (typed)
                emulation->processKey(machine->getWindow(), HK_NONE, true, typed);
            runSeconds(0.08);
            if (typed)
                emulation->processKey(machine->getWindow(), HK_NONE, false, typed);
            emulation->processKey(machine->getWindow(), key, false, 0);
            runSeconds(0.08);
        }
    }
};

using bench::reportRealtime;

void BM_Rk86Monitor(benchmark::State& state)
{
    Rk86Program rk(state);
    if (!rk.started())
        return;
    const int64_t frameTicks = rk.masterHz / 50;
    for (auto _ : state) {
        rk.emulation->runTicks(frameTicks);
        if (state.range(0)) rk.machine->draw();
    }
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
