#pragma once
// A machine started as the program starts it, for the whole-machine
// benchmarks: a program directory of its own with the shipped kadmi.conf, the
// machine's configuration file and its firmware from the shared test data,
// and an Emulation started with the machine's command-line option, under
// SDL's dummy video and audio drivers. Without the firmware the benchmark is
// skipped with an error.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Emulation.h"
#include "core/Platform.h"
#include "host/HostKey.h"
#include "host/Pal.h"

namespace benchmachine {

class ShippedProgram {
public:
    // family: the folder of the configuration file and of the firmware in
    // the shared test data; firmware: the files of that folder it needs.
    ShippedProgram(benchmark::State& state, const std::string& family, const std::string& configFile,
                   const std::vector<std::string>& firmware, const std::string& option)
    {
        std::filesystem::path data(KADMI_BINARY_DIR);
        std::filesystem::path testData = std::filesystem::path(KADMI_TESTDATA_DIR) / family;
        for (const std::string& file : firmware)
            if (!std::filesystem::exists(testData / file)) {
                state.SkipWithError((family + " test data missing").c_str());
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
        std::filesystem::create_directories(dir / family);
        std::filesystem::copy_file(data / "kadmi.conf", dir / "kadmi.conf");
        std::filesystem::copy_file(data / family / configFile, dir / family / configFile);
        for (const std::string& file : firmware)
            std::filesystem::copy_file(testData / file, dir / family / file);
        previousDir = palGetProgramDir();
        palSetProgramDir(dir.string());

        std::string program = "kadmi-lite";
        std::string machineOption = "-" + option;
        char* argv[] = {program.data(), machineOption.data(), nullptr};
        emulation = std::make_unique<Emulation>(2, argv);
        if (emulation->getPlatforms().empty()) {
            state.SkipWithError((family + " did not start").c_str());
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

// Emulated seconds per host second, as the counter "realtime".
inline void reportRealtime(benchmark::State& state, double secondsPerIteration)
{
    double emulatedSeconds = static_cast<double>(state.iterations()) * secondsPerIteration;
    state.counters["realtime"] = benchmark::Counter(emulatedSeconds, benchmark::Counter::kIsRate);
}

} // namespace benchmachine
