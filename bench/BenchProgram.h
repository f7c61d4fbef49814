#pragma once
// A machine started as the program starts it, for the machine benchmarks: a
// program directory of its own with the shipped kadmi.conf, the
// configuration files of the machine's family folder and its firmware from
// the shared test data, SDL's video and audio under the dummy drivers, and
// an Emulation started from it with the given arguments. A benchmark whose
// firmware is missing is skipped with an error.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Emulation.h"
#include "core/Platform.h"
#include "host/HostKey.h"
#include "host/Pal.h"

class BenchProgram {
public:
    // A file of the shared test data and where the configuration looks for it.
    struct Firmware {
        std::string testData;   // relative to the shared test data
        std::string programDir; // relative to the program's directory
    };

    BenchProgram(benchmark::State& state, const std::string& family, const std::vector<Firmware>& firmware,
                 std::vector<std::string> args = {})
    {
        const std::filesystem::path data(KADMI_BINARY_DIR);
        const std::filesystem::path testData(KADMI_TESTDATA_DIR);
        for (const Firmware& file : firmware)
            if (!std::filesystem::exists(testData / file.testData)) {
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
        std::filesystem::copy_file(data / "kadmi.conf", dir / "kadmi.conf");
        std::filesystem::create_directories(dir / family);
        for (const auto& entry : std::filesystem::directory_iterator(data / family))
            if (entry.path().extension() == ".conf")
                std::filesystem::copy_file(entry.path(), dir / family / entry.path().filename());
        for (const Firmware& file : firmware) {
            std::filesystem::create_directories((dir / file.programDir).parent_path());
            std::filesystem::copy_file(testData / file.testData, dir / file.programDir);
        }
        previousDir = palGetProgramDir();
        palSetProgramDir(dir.string());

        argStore = std::move(args);
        argStore.insert(argStore.begin(), "kadmi-lite");
        for (std::string& arg : argStore)
            argPointers.push_back(arg.data());
        argPointers.push_back(nullptr);
        emulation = std::make_unique<Emulation>(static_cast<int>(argStore.size()), argPointers.data());
        if (emulation->getPlatforms().empty()) {
            state.SkipWithError((family + ": the machine did not start").c_str());
            return;
        }
        machine = emulation->getPlatforms().front();
        masterHz = emulation->getFrequency(); // as kadmi.conf sets it
    }
    ~BenchProgram()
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
    BenchProgram(const BenchProgram&) = delete;
    BenchProgram& operator=(const BenchProgram&) = delete;

    bool started() const { return machine != nullptr; }
    void runSeconds(double seconds) { emulation->runTicks(static_cast<uint64_t>(seconds * static_cast<double>(masterHz))); }

    // Presses and releases a host key, with time for the firmware's scan.
    void tap(HostKey key, unsigned typed = 0)
    {
        emulation->processKey(machine->getWindow(), key, true, 0);
        if (typed)
            emulation->processKey(machine->getWindow(), HK_NONE, true, typed);
        runSeconds(0.08);
        if (typed)
            emulation->processKey(machine->getWindow(), HK_NONE, false, typed);
        emulation->processKey(machine->getWindow(), key, false, 0);
        runSeconds(0.08);
    }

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
            tap(key, ch == '\r' ? 0 : static_cast<unsigned char>(ch));
        }
    }

    // Emulated seconds per host second, as the counter "realtime".
    static void reportRealtime(benchmark::State& state, double secondsPerIteration)
    {
        double emulatedSeconds = static_cast<double>(state.iterations()) * secondsPerIteration;
        state.counters["realtime"] = benchmark::Counter(emulatedSeconds, benchmark::Counter::kIsRate);
    }

    std::filesystem::path dir;
    std::unique_ptr<Emulation> emulation;
    Platform* machine = nullptr;
    int64_t masterHz = 0;

private:
    bool videoStarted = false;
    std::string previousDir;
    std::vector<std::string> argStore;
    std::vector<char*> argPointers;
};
