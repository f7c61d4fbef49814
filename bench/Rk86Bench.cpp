// The whole RK-86 running its monitor: processor, screen DMA, the 8275's
// raster and decoding, the renderer at every retrace and the sound mixer, run
// flat out as with maxFps 0; with window/1 also the window drawing once per
// emulated 50 Hz frame under SDL's dummy video driver. Reported as emulated
// seconds per host second ("realtime").
//
// Needs the monitor ROM and font of the shared test data.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "core/Emulation.h"
#include "core/Platform.h"
#include "host/Pal.h"

namespace {

void BM_Rk86Monitor(benchmark::State& state)
{
    std::filesystem::path data(KADMI_BINARY_DIR);
    std::filesystem::path testData = std::filesystem::path(KADMI_TESTDATA_DIR) / "rk86";
    if (!std::filesystem::exists(testData / "mon32.bin") || !std::filesystem::exists(testData / "rk_font.bin")) {
        state.SkipWithError("RK-86 test data missing");
        return;
    }
    if (!SDL_getenv("SDL_VIDEODRIVER"))
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!SDL_getenv("SDL_AUDIODRIVER"))
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);

    std::string pattern = (std::filesystem::temp_directory_path() / "kadmi-rk86-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary directory");
        return;
    }
    std::filesystem::path dir = pattern;
    std::filesystem::create_directories(dir / "rk86");
    std::filesystem::copy_file(data / "kadmi.conf", dir / "kadmi.conf");
    std::filesystem::copy_file(data / "rk86" / "rk86.conf", dir / "rk86" / "rk86.conf");
    std::filesystem::copy_file(testData / "mon32.bin", dir / "rk86" / "mon32.bin");
    std::filesystem::copy_file(testData / "rk_font.bin", dir / "rk86" / "rk_font.bin");
    std::string previousDir = palGetProgramDir();
    palSetProgramDir(dir.string());
    {
        char program[] = "kadmi-lite";
        char* argv[] = {program, nullptr};
        auto emulation = std::make_unique<Emulation>(1, argv);
        if (emulation->getPlatforms().empty()) {
            state.SkipWithError("the RK-86 did not start");
        } else {
            Platform* machine = emulation->getPlatforms().front();
            const int64_t masterHz = emulation->getFrequency(); // as kadmi.conf sets it
            const int64_t frameTicks = masterHz / 50;
            emulation->runTicks(2 * masterHz); // past the monitor's start-up
            for (auto _ : state) {
                emulation->runTicks(frameTicks);
                if (state.range(0)) machine->draw();
            }
            double emulatedSeconds = static_cast<double>(state.iterations()) * frameTicks / masterHz;
            state.counters["realtime"] = benchmark::Counter(emulatedSeconds, benchmark::Counter::kIsRate);
        }
    }
    palSetProgramDir(previousDir);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}
BENCHMARK(BM_Rk86Monitor)->ArgName("window")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
