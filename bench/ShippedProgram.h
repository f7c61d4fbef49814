#pragma once
// A machine started as the program starts it, for the machine benchmarks:
// a program directory of its own with the shipped kadmi.conf, the
// configuration files of the machine's family folder and the firmware from
// the shared test data under the names its configuration looks for; SDL's
// video under the dummy driver for its window. Without the firmware the
// benchmark is skipped with an error.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Emulation.h"
#include "core/Platform.h"
#include "devices/CrtRenderer.h"
#include "host/HostKey.h"
#include "host/Pal.h"

namespace benchprogram {

// A file of the shared test data and where the configuration looks for it.
struct Firmware {
    std::string testData;
    std::string programDir;
};

// A file the benchmark makes itself (firmware written for it where none is
// at hand) and where the configuration looks for it.
struct MadeFile {
    std::string programDir;
    std::vector<uint8_t> bytes;
};

class ShippedProgram {
public:
    // args follow the program name on the command line (a machine option).
    ShippedProgram(benchmark::State& state, const std::string& family, const std::vector<Firmware>& firmware,
                   std::vector<std::string> args = {}, const std::vector<MadeFile>& madeFiles = {})
    {
        std::filesystem::path data(KADMI_BINARY_DIR);
        std::filesystem::path testData(KADMI_TESTDATA_DIR);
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
        std::filesystem::create_directories(dir / family);
        std::filesystem::copy_file(data / "kadmi.conf", dir / "kadmi.conf");
        for (const auto& entry : std::filesystem::directory_iterator(data / family))
            if (entry.path().extension() == ".conf")
                std::filesystem::copy_file(entry.path(), dir / family / entry.path().filename());
        for (const Firmware& file : firmware) {
            std::filesystem::create_directories((dir / file.programDir).parent_path());
            std::filesystem::copy_file(testData / file.testData, dir / file.programDir);
        }
        for (const MadeFile& file : madeFiles) {
            std::filesystem::create_directories((dir / file.programDir).parent_path());
            std::ofstream(dir / file.programDir, std::ios::binary)
                .write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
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

// The benchmark loop of the machines that render from video memory once per
// host frame: each iteration an emulated 50 Hz frame, then the picture as the
// program's frame step makes it (window: also drawn into the window).
inline void runFramesRendering(benchmark::State& state, ShippedProgram& program, bool window)
{
    const int64_t frameTicks = program.masterHz / 50;
    for (auto _ : state) {
        program.emulation->runTicks(frameTicks);
        if (window)
            program.machine->draw();
        else
            program.machine->getRenderer()->renderFrame();
    }
}

// The benchmark loop of the 8275 machines, whose core renders at every
// vertical retrace: each iteration an emulated 50 Hz frame (window: then
// drawn into the window, as the program's frame step does).
inline void runFrames(benchmark::State& state, ShippedProgram& program, bool window)
{
    const int64_t frameTicks = program.masterHz / 50;
    for (auto _ : state) {
        program.emulation->runTicks(static_cast<uint64_t>(frameTicks));
        if (window)
            program.machine->draw();
    }
}

// Emulated seconds per host second.
inline void reportRealtime(benchmark::State& state, double secondsPerIteration)
{
    double emulatedSeconds = static_cast<double>(state.iterations()) * secondsPerIteration;
    state.counters["realtime"] = benchmark::Counter(emulatedSeconds, benchmark::Counter::kIsRate);
}

} // namespace benchprogram
