// The whole Partner from data/partner/partner.conf on the test firmware of
// its tests (no real ROM is at hand): processor through the decoder PROM's
// maps, screen DMA, memory refresh, the 8275's raster and decoding, the
// renderer at every retrace and the sound mixer, run flat out as with maxFps
// 0, headless, while the monitor waits at its prompt with interrupts on.
// mcpg:1 also has the colour graphics overlay rendered at every retrace.
// Reported as emulated seconds per host second ("realtime").
#include "ShippedProgram.h"

#include "core/AddressableDevice.h"
#include "machines/partner/PartnerTestFirmware.h"

namespace {

using namespace benchprogram;

void BM_PartnerTestMonitor(benchmark::State& state)
{
    std::vector<MadeFile> firmware;
    for (const partnertest::MadeFirmware& file : partnertest::testFirmware())
        firmware.push_back({file.programDir, file.bytes});
    ShippedProgram partner(state, "partner", {}, {"-partner"}, firmware);
    if (!partner.started())
        return;
    partner.runSeconds(1); // past the monitor's start-up
    if (state.range(0)) {
        // The colour module selected, its overlay switched on, deselected.
        auto* bus = dynamic_cast<AddressableDevice*>(
            partner.emulation->findObject(partner.machine->getName() + ".addrSpace"));
        bus->writeByte(0xDE00, 0xFB);
        bus->writeByte(0xDC00, 0x00);
        bus->writeByte(0xDE00, 0xFF);
    }
    const int64_t frameTicks = partner.masterHz / 50;
    for (auto _ : state)
        partner.emulation->runTicks(frameTicks);
    reportRealtime(state, 1.0 / 50);
}
BENCHMARK(BM_PartnerTestMonitor)->ArgName("mcpg")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
