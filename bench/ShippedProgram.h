#pragma once
// A machine started as the program starts it, for the whole-machine
// benchmarks: a program directory of its own with the shipped kadmi.conf,
// the configuration files of the machine's family folder and its firmware
// (from the shared test data, or bytes the benchmark makes), the machine
// chosen with its command-line option, and SDL's dummy video driver for its
// window. Run past the firmware's start-up before it is measured.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/Emulation.h"
#include "core/Platform.h"
#include "host/HostKey.h"
#include "host/Pal.h"

namespace benchmachine {

// A file the machine's configuration looks for, relative to the program's
// directory: copied from the shared test data, or the bytes given.
struct ProgramFile {
    std::string programDir;
    std::string testData;      // relative to the shared test data; empty: the bytes
    std::vector<uint8_t> bytes;
};

class ShippedProgram {
public:
    ShippedProgram(benchmark::State& state, const std::string& family, const std::string& option,
                   const std::vector<ProgramFile>& files, double startUpSeconds = 2)
    {
        const std::filesystem::path data(KADMI_BINARY_DIR);
        const std::filesystem::path testData(KADMI_TESTDATA_DIR);
        for (const ProgramFile& file : files)
            if (!file.testData.empty() && !std::filesystem::exists(testData / file.testData)) {
                state.SkipWithError((family + " test data missing: " + file.testData).c_str());
                return;
            }
        if (!SDL_getenv("SDL_VIDEODRIVER"))
            SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (!SDL_getenv("SDL_AUDIODRIVER"))
            SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        videoStarted = true;

        std::string pattern = (std::filesystem::temp_directory_path() / ("kadmi-" + family + "-bench-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) {
            state.SkipWithError("no temporary directory");
            return;
        }
        dir = pattern;
        std::filesystem::create_directories(dir / family);
        std::filesystem::copy_file(data / "kadmi.conf", dir / "kadmi.conf");
        for (const auto& entry : std::filesystem::directory_iterator(data / family))
            if (entry.path().extension() == ".conf")
                std::filesystem::copy_file(entry.path(), dir / family / entry.path().filename());
        for (const ProgramFile& file : files) {
            std::filesystem::create_directories((dir / file.programDir).parent_path());
            if (!file.testData.empty())
                std::filesystem::copy_file(testData / file.testData, dir / file.programDir);
            else
                std::ofstream(dir / file.programDir, std::ios::binary)
                    .write(reinterpret_cast<const char*>(file.bytes.data()),
                           static_cast<std::streamsize>(file.bytes.size()));
        }
        previousDir = palGetProgramDir();
        palSetProgramDir(dir.string());

        std::string program = "kadmi-lite";
        std::string machineOption = option.empty() ? std::string() : "-" + option;
        std::vector<char*> argv = {program.data()};
        if (!machineOption.empty())
            argv.push_back(machineOption.data());
        argv.push_back(nullptr);
        emulation = std::make_unique<Emulation>(static_cast<int>(argv.size() - 1), argv.data());
        if (emulation->getPlatforms().empty()) {
            state.SkipWithError((family + " did not start").c_str());
            return;
        }
        machine = emulation->getPlatforms().front();
        masterHz = emulation->getFrequency(); // as kadmi.conf sets it
        runSeconds(startUpSeconds);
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

    // Runs emulated 50 Hz frames flat out, drawing the window after each when
    // asked, and reports emulated seconds per host second ("realtime").
    void runFrames(benchmark::State& state, bool drawWindow)
    {
        const int64_t frameTicks = masterHz / 50;
        for (auto _ : state) {
            emulation->runTicks(static_cast<uint64_t>(frameTicks));
            if (drawWindow)
                machine->draw();
        }
        reportRealtime(state, 1.0 / 50);
    }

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
};

} // namespace benchmachine
