// The whole Specialist flat out (maxFps 0, headless): 8080, the 8255 its
// Monitor polls, the renderer painting the picture from video memory once
// per emulated 50 Hz frame as the program does once per host frame (only the
// byte-columns that changed), sound mixer. In its Monitor waiting for a
// command, and showing the title of Xonix; the Specialist-MX in its RAMFOS
// commander, its processor reaching memory through the page mapper; the
// Eureka with the Specialist's Monitor.
// Reported as emulated seconds per host second ("realtime").
//
// Needs the Monitor ROM (and Xonix.rks), and the MX's ROM, of the shared test
// data.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "ShippedProgram.h"

namespace {

using benchprogram::reportRealtime;
using benchprogram::runFramesRendering;
using benchprogram::ShippedProgram;

const benchprogram::Firmware monitor = {"spec/mister_orig_monitor_c000_cfff.bin", "spec/spec.rom"};

void tap(ShippedProgram& spec, HostKey key)
{
    spec.emulation->processKey(spec.machine->getWindow(), key, true, 0);
    spec.runSeconds(0.1);
    spec.emulation->processKey(spec.machine->getWindow(), key, false, 0);
    spec.runSeconds(0.1);
}

void BM_SpecMonitor(benchmark::State& state)
{
    ShippedProgram spec(state, "spec", {monitor}, {"-spec"});
    if (!spec.started())
        return;
    spec.runSeconds(2);
    // From the boot loader's wait into the Monitor.
    tap(spec, HK_F1);
    tap(spec, HK_RETURN);
    runFramesRendering(state, spec, false);
    reportRealtime(state, 1.0 / 50);
}
BENCHMARK(BM_SpecMonitor)->Unit(benchmark::kMicrosecond);

void BM_SpecXonix(benchmark::State& state)
{
    const std::filesystem::path xonix = std::filesystem::path(KADMI_TESTDATA_DIR) / "spec" / "Xonix.rks";
    ShippedProgram spec(state, "spec", {monitor}, {xonix.string()});
    if (!spec.started())
        return;
    runFramesRendering(state, spec, false);
    reportRealtime(state, 1.0 / 50);
}
BENCHMARK(BM_SpecXonix)->Unit(benchmark::kMicrosecond);

void BM_SpecMxRamfos(benchmark::State& state)
{
    ShippedProgram mx(state, "spec", {{"specmx/specimx.rom", "spec/specimx.rom"}}, {"-specmx"});
    if (!mx.started())
        return;
    mx.runSeconds(2);
    // Past the Monitor's question for the date, into RAMFOS.
    tap(mx, HK_RETURN);
    mx.runSeconds(1);
    runFramesRendering(state, mx, false);
    reportRealtime(state, 1.0 / 50);
}
BENCHMARK(BM_SpecMxRamfos)->Unit(benchmark::kMicrosecond);

// No Eureka firmware is at hand: the Specialist's Monitor in its place, in
// its Monitor waiting for a command.
void BM_EurekaSpecMonitor(benchmark::State& state)
{
    ShippedProgram eureka(state, "spec", {{monitor.testData, "spec/eureka.rom"}}, {"-eureka"});
    if (!eureka.started())
        return;
    eureka.runSeconds(2);
    tap(eureka, HK_F1);
    tap(eureka, HK_RETURN);
    runFramesRendering(state, eureka, false);
    reportRealtime(state, 1.0 / 50);
}
BENCHMARK(BM_EurekaSpecMonitor)->Unit(benchmark::kMicrosecond);

} // namespace
