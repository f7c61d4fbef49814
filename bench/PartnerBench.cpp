// The whole Partner from data/partner/partner.conf on the test firmware of
// its tests (no real ROM is at hand): processor through the decoder PROM's
// maps, screen DMA, memory refresh, the 8275's raster and decoding with the
// beeper's gate at every scan line, the renderer at every retrace and the
// sound mixer, run flat out as with maxFps 0, headless. The monitor waits at
// its prompt with interrupts on. /mcpg:1 also has the colour graphics overlay
// rendered at every retrace. Reported as emulated seconds per host second
// ("realtime").
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/AddressableDevice.h"
#include "core/Emulation.h"
#include "core/Platform.h"
#include "host/Pal.h"
#include "machines/partner/PartnerTestFirmware.h"

namespace {

class PartnerProgram {
public:
    explicit PartnerProgram(benchmark::State& state)
    {
        if (!SDL_getenv("SDL_VIDEODRIVER"))
            SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (!SDL_getenv("SDL_AUDIODRIVER"))
            SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        videoStarted = true;

        std::string pattern = (std::filesystem::temp_directory_path() / "kadmi-partner-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            state.SkipWithError("no temporary directory");
            return;
        }
        dir = pattern;
        const std::filesystem::path data(KADMI_BINARY_DIR);
        std::filesystem::create_directories(dir / "partner");
        std::filesystem::copy_file(data / "kadmi.conf", dir / "kadmi.conf");
        std::filesystem::copy_file(data / "partner" / "partner.conf", dir / "partner" / "partner.conf");
        partnertest::writeTestFirmware(dir);
        previousDir = palGetProgramDir();
        palSetProgramDir(dir.string());

        char program[] = "kadmi-lite";
        char option[] = "-partner";
        char* argv[] = {program, option, nullptr};
        emulation = std::make_unique<Emulation>(2, argv);
        if (emulation->getPlatforms().empty()) {
            state.SkipWithError("the Partner did not start");
            return;
        }
        machine = emulation->getPlatforms().front();
        masterHz = emulation->getFrequency();
        runSeconds(1); // past the monitor's start-up
    }
    ~PartnerProgram()
    {
        emulation.reset();
        if (!dir.empty()) {
            palSetProgramDir(previousDir);
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
        if (videoStarted)
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    bool started() const { return machine != nullptr; }
    void runSeconds(double seconds) { emulation->runTicks(static_cast<uint64_t>(seconds * static_cast<double>(masterHz))); }

    std::filesystem::path dir;
    std::unique_ptr<Emulation> emulation;
    Platform* machine = nullptr;
    int64_t masterHz = 0;

private:
    bool videoStarted = false;
    std::string previousDir;
};

void BM_PartnerTestMonitor(benchmark::State& state)
{
    PartnerProgram partner(state);
    if (!partner.started())
        return;
    if (state.range(0)) {
        // The module selected and its overlay switched on, through the bus.
        AddressableDevice* bus = dynamic_cast<AddressableDevice*>(partner.emulation->findObject(partner.machine->getName() + ".addrSpace"));
        bus->writeByte(0xDE00, 0xFB);
        bus->writeByte(0xDC00, 0x00);
        bus->writeByte(0xDE00, 0xFF);
    }
    const int64_t frameTicks = partner.masterHz / 50;
    for (auto _ : state)
        partner.emulation->runTicks(frameTicks);
    state.counters["realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 50, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PartnerTestMonitor)->ArgName("mcpg")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
