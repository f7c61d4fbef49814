// The whole RK-86 running its monitor: processor, screen DMA, the 8275's
// raster and decoding, the renderer at every retrace and the sound mixer, run
// flat out as with maxFps 0; with window/1 also the window drawing once per
// emulated 50 Hz frame under SDL's dummy video driver. The tape playback
// benchmark has the monitor's "I" command read a recording of its own "O"
// output through the tape player, which is also heard through the mixer.
// Reported as emulated seconds per host second ("realtime").
//
// Needs the monitor ROM and font of the shared test data.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/Emulation.h"
#include "core/Platform.h"
#include "cpu/Cpu.h"
#include "devices/WavReader.h"
#include "devices/WavWriter.h"
#include "host/HostKey.h"
#include "host/Pal.h"

namespace {

// The RK-86 started as the program starts it, from a program directory of
// its own with the shipped configuration and the test data's ROM and font.
class Rk86Program {
public:
    explicit Rk86Program(benchmark::State& state)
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
        videoStarted = true;

        std::string pattern = (std::filesystem::temp_directory_path() / "kadmi-rk86-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            state.SkipWithError("no temporary directory");
            return;
        }
        dir = pattern;
        std::filesystem::create_directories(dir / "rk86");
        std::filesystem::copy_file(data / "kadmi.conf", dir / "kadmi.conf");
        std::filesystem::copy_file(data / "rk86" / "rk86.conf", dir / "rk86" / "rk86.conf");
        std::filesystem::copy_file(testData / "mon32.bin", dir / "rk86" / "mon32.bin");
        std::filesystem::copy_file(testData / "rk_font.bin", dir / "rk86" / "rk_font.bin");
        previousDir = palGetProgramDir();
        palSetProgramDir(dir.string());

        char program[] = "kadmi-lite";
        char* argv[] = {program, nullptr};
        emulation = std::make_unique<Emulation>(1, argv);
        if (emulation->getPlatforms().empty()) {
            state.SkipWithError("the RK-86 did not start");
            return;
        }
        machine = emulation->getPlatforms().front();
        masterHz = emulation->getFrequency(); // as kadmi.conf sets it
        runSeconds(2);                        // past the monitor's start-up
    }
    ~Rk86Program()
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

    std::filesystem::path dir;
    std::unique_ptr<Emulation> emulation;
    Platform* machine = nullptr;
    int64_t masterHz = 0;

private:
    bool videoStarted = false;
    std::string previousDir;
};

void reportRealtime(benchmark::State& state, double secondsPerIteration)
{
    double emulatedSeconds = static_cast<double>(state.iterations()) * secondsPerIteration;
    state.counters["realtime"] = benchmark::Counter(emulatedSeconds, benchmark::Counter::kIsRate);
}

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
