#pragma once
// A machine started as the program starts it, for the whole-machine
// benchmarks: a program directory of its own with the shipped kadmi.conf, the
// machine's configuration file and the shared test data's firmware under the
// names the configuration looks for, SDL's dummy video for its window, and an
// Emulation made from the command line given. The benchmark is skipped when
// the firmware is missing or the machine does not start.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Emulation.h"
#include "core/Platform.h"
#include "host/Pal.h"

namespace bench {

// A file of the shared test data and where the configuration looks for it.
struct Firmware {
    std::string testData;   // relative to the shared test data
    std::string programDir; // relative to the program's directory
};

class ShippedProgram {
public:
    ShippedProgram(benchmark::State& state, const std::string& configFile, const std::vector<Firmware>& firmware,
                   std::vector<std::string> args = {})
    {
        const std::filesystem::path data(KADMI_BINARY_DIR);
        const std::filesystem::path testData(KADMI_TESTDATA_DIR);
        for (const Firmware& file : firmware)
            if (!std::filesystem::exists(testData / file.testData)) {
                state.SkipWithError(("test data missing: " + file.testData).c_str());
                return;
            }
        if (!SDL_getenv("SDL_VIDEODRIVER"))
            SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (!SDL_getenv("SDL_AUDIODRIVER"))
            SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        videoStarted = true;

        std::string pattern = (std::filesystem::temp_directory_path() / "kadmi-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            state.SkipWithError("no temporary directory");
            return;
        }
        dir = pattern;
        std::filesystem::copy_file(data / "kadmi.conf", dir / "kadmi.conf");
        std::filesystem::create_directories((dir / configFile).parent_path());
        std::filesystem::copy_file(data / configFile, dir / configFile);
        for (const Firmware& file : firmware) {
            std::filesystem::create_directories((dir / file.programDir).parent_path());
            std::filesystem::copy_file(testData / file.testData, dir / file.programDir);
        }
        previousDir = palGetProgramDir();
        palSetProgramDir(dir.string());

        args.insert(args.begin(), "kadmi-lite");
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        emulation = std::make_unique<Emulation>(static_cast<int>(args.size()), argv.data());
        if (emulation->getPlatforms().empty()) {
            state.SkipWithError("the machine did not start");
            return;
        }
        machine = emulation->getPlatforms().front();
        masterHz = emulation->getFrequency(); // as kadmi.conf sets it
    }
    ~ShippedProgram()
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
    ShippedProgram(const ShippedProgram&) = delete;
    ShippedProgram& operator=(const ShippedProgram&) = delete;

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

// Emulated seconds per host second, from the iterations and the emulated
// time of each.
inline void reportRealtime(benchmark::State& state, double secondsPerIteration)
{
    double emulatedSeconds = static_cast<double>(state.iterations()) * secondsPerIteration;
    state.counters["realtime"] = benchmark::Counter(emulatedSeconds, benchmark::Counter::kIsRate);
}

} // namespace bench
