// The whole Vector-06C running its boot ROM flat out, as with maxFps 0: the
// processor with its wait states, the raster following every pixel clock,
// the frame interrupt and the sound mixer, for the 8080 machine and its Z80
// variant. The boot ROM sits in its loader's loop, redrawing its palette
// every frame and polling its devices. Reported as emulated seconds per host
// second ("realtime").
//
// Needs the boot ROM of the shared test data.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/Emulation.h"
#include "core/Platform.h"
#include "host/Pal.h"

namespace {

class VectorProgram {
public:
    VectorProgram(benchmark::State& state, const char* option)
    {
        std::filesystem::path data(KADMI_BINARY_DIR);
        std::filesystem::path rom = std::filesystem::path(KADMI_TESTDATA_DIR) / "vector" / "unboot32k.rt";
        if (!std::filesystem::exists(rom)) {
            state.SkipWithError("Vector test data missing");
            return;
        }
        if (!SDL_getenv("SDL_VIDEODRIVER"))
            SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (!SDL_getenv("SDL_AUDIODRIVER"))
            SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        videoStarted = true;

        std::string pattern = (std::filesystem::temp_directory_path() / "kadmi-vector-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            state.SkipWithError("no temporary directory");
            return;
        }
        dir = pattern;
        std::filesystem::create_directories(dir / "vector");
        std::filesystem::copy_file(data / "kadmi.conf", dir / "kadmi.conf");
        for (const auto& entry : std::filesystem::directory_iterator(data / "vector"))
            std::filesystem::copy_file(entry.path(), dir / "vector" / entry.path().filename());
        std::filesystem::copy_file(rom, dir / "vector" / "unboot32k.rt");
        previousDir = palGetProgramDir();
        palSetProgramDir(dir.string());

        std::string optionArg = std::string("-") + option;
        char program[] = "kadmi-lite";
        char* argv[] = {program, optionArg.data(), nullptr};
        emulation = std::make_unique<Emulation>(2, argv);
        if (emulation->getPlatforms().empty()) {
            state.SkipWithError("the Vector did not start");
            return;
        }
        machine = emulation->getPlatforms().front();
        masterHz = emulation->getFrequency();
        emulation->runTicks(static_cast<uint64_t>(masterHz)); // past the boot screen
    }
    ~VectorProgram()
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

    std::unique_ptr<Emulation> emulation;
    Platform* machine = nullptr;
    int64_t masterHz = 0;

private:
    std::filesystem::path dir;
    bool videoStarted = false;
    std::string previousDir;
};

void runFlatOut(benchmark::State& state, const char* option)
{
    VectorProgram vector(state, option);
    if (!vector.started())
        return;
    const int64_t frameTicks = vector.masterHz / 50;
    for (auto _ : state)
        vector.emulation->runTicks(frameTicks);
    state.counters["realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 50.0, benchmark::Counter::kIsRate);
}

void BM_Vector8080BootRom(benchmark::State& state)
{
    runFlatOut(state, "vector");
}
BENCHMARK(BM_Vector8080BootRom)->Unit(benchmark::kMicrosecond);

void BM_VectorZ80BootRom(benchmark::State& state)
{
    runFlatOut(state, "vectorz80");
}
BENCHMARK(BM_VectorZ80BootRom)->Unit(benchmark::kMicrosecond);

} // namespace
