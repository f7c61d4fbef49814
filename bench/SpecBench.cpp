// The Specialist running its Monitor flat out (maxFps 0, headless): 8080,
// the 8255 the Monitor polls, the sound mixer, and the renderer drawing the
// picture once per emulated 50 Hz frame (the window is left out). Reported as emulated
// seconds per host second ("realtime"). Needs the Monitor ROM of the shared
// test data.
#include "BenchProgram.h"
#include "devices/CrtRenderer.h"

namespace {

void BM_SpecMonitor(benchmark::State& state)
{
    BenchProgram spec(state, "spec", {{"spec/mister_orig_monitor_c000_cfff.bin", "spec/spec.rom"}}, {"-spec"});
    if (!spec.started())
        return;
    spec.runSeconds(2);
    // Into the Monitor, which waits for a command reading the keyboard.
    spec.tap(HK_F1);
    spec.tap(HK_RETURN);
    const int64_t frameTicks = spec.masterHz / 50;
    for (auto _ : state) {
        spec.emulation->runTicks(frameTicks);
        spec.machine->getRenderer()->renderFrame();
    }
    BenchProgram::reportRealtime(state, 1.0 / 50);
}
BENCHMARK(BM_SpecMonitor)->Unit(benchmark::kMicrosecond);

// Xonix's title screen, waiting for a key.
void BM_SpecXonix(benchmark::State& state)
{
    const std::string xonix = std::string(KADMI_TESTDATA_DIR) + "/spec/Xonix.rks";
    BenchProgram spec(state, "spec", {{"spec/mister_orig_monitor_c000_cfff.bin", "spec/spec.rom"}}, {xonix});
    if (!spec.started())
        return;
    const int64_t frameTicks = spec.masterHz / 50;
    for (auto _ : state) {
        spec.emulation->runTicks(frameTicks);
        spec.machine->getRenderer()->renderFrame();
    }
    BenchProgram::reportRealtime(state, 1.0 / 50);
}
BENCHMARK(BM_SpecXonix)->Unit(benchmark::kMicrosecond);

} // namespace
