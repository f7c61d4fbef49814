// The Apogey BK-01 running its monitor and the Mikrosha running the small
// monitor of its tests, flat out as with maxFps 0, headless: processor,
// screen DMA, the 8275's raster and decoding, the renderer at every retrace,
// the timer's sound and the sound mixer. Reported as emulated seconds per
// host second ("realtime").
//
// The Apogey needs its monitor ROM, font and ROM disk of the shared test data.
#include "ShippedProgram.h"
#include "bus/Ram.h"
#include "machines/mikrosha/MikroshaTestMonitor.h"

namespace {

using benchmachine::ShippedProgram;

void BM_ApogeyMonitor(benchmark::State& state)
{
    ShippedProgram apogey(state, "apogey", "apogey",
                          {{"apogey/apogee.rom", "apogey/apogee.rom", {}},
                           {"apogey/apogee.fnt", "apogey/apogee.fnt", {}},
                           {"apogey/apogee_extrom_romdisk.bin", "apogey/apogee_extrom_romdisk.bin", {}}});
    if (apogey.started())
        apogey.runFrames(state, false);
}
BENCHMARK(BM_ApogeyMonitor)->Unit(benchmark::kMicrosecond);

void BM_MikroshaTestMonitor(benchmark::State& state)
{
    // The monitor's loop writes port C, so the speaker's source takes the
    // counter's share at every pass, with the speaker on and the counter running.
    std::vector<uint8_t> rom = mikroshatest::testMonitor();
    ShippedProgram mikrosha(state, "mikrosha", "mikrosha",
                            {{"mikrosha/mikrosha.rom", "", rom}, {"mikrosha/mikrosha.fnt", "", mikroshatest::generatedFont()}},
                            0.2);
    if (!mikrosha.started())
        return;
    auto* ram = dynamic_cast<Ram*>(mikrosha.emulation->findObject(mikrosha.machine->getName() + ".ram"));
    if (!ram) {
        state.SkipWithError("no RAM");
        return;
    }
    ram->getBuffer()[mikroshatest::portCChoice] = 0x06;
    mikrosha.runFrames(state, false);
}
BENCHMARK(BM_MikroshaTestMonitor)->Unit(benchmark::kMicrosecond);

} // namespace
