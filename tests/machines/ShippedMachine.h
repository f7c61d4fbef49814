#pragma once
// A machine as the program runs it: a program directory of its own with the
// shipped kadmi.conf and the configuration files of the machine's family
// folder and of common/, the real firmware copied in from the shared test
// data under the names its configuration looks for, an Emulation started
// from it (which starts the machine), and SDL's video under the dummy driver
// for its window.
//
// Without the firmware a test skips, except under CI, where it fails.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Emulation.h"
#include "core/Platform.h"
#include "host/EmuWindow.h"
#include "host/HostKey.h"
#include "host/Pal.h"
#include "support/RecordingHost.h"

namespace machinetest {

// A file of the shared test data and where the configuration looks for it.
struct FirmwareFile {
    std::string testData;   // relative to the shared test data
    std::string programDir; // relative to the program's directory
};

inline std::filesystem::path testDataFile(const std::string& relative)
{
    return std::filesystem::path(KADMI_TESTDATA_DIR) / relative;
}

// True when every file is in the shared test data; false otherwise, with the
// test failed under CI.
inline bool haveTestData(const std::vector<std::string>& relatives)
{
    for (const std::string& relative : relatives) {
        if (std::filesystem::exists(testDataFile(relative)))
            continue;
        if (std::getenv("CI"))
            ADD_FAILURE() << "test data missing: " << testDataFile(relative);
        return false;
    }
    return true;
}

inline std::vector<uint8_t> readBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes)
{
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The bytes the tape tests save from memory and read back: they differ from
// one address to the next and from one page to the next, so that a byte
// lost, doubled or put a page away shows.
inline uint8_t patternByte(int addr)
{
    return static_cast<uint8_t>(addr * 37 + (addr >> 8) * 11 + 5);
}

inline void fillPattern(uint8_t* memory, int first, int last)
{
    for (int a = first; a <= last; ++a)
        memory[a] = patternByte(a);
}

// How many of the bytes from bytes[0] on differ from the pattern of the
// addresses first to last.
inline int patternMismatches(const uint8_t* bytes, int first, int last)
{
    int wrong = 0;
    for (int a = first; a <= last; ++a)
        wrong += bytes[a - first] != patternByte(a);
    return wrong;
}

inline bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

inline bool haveFirmware(const std::vector<FirmwareFile>& files)
{
    std::vector<std::string> relatives;
    for (const FirmwareFile& file : files)
        relatives.push_back(file.testData);
    return haveTestData(relatives);
}

class ShippedMachine {
public:
    ShippedMachine() = default;
    ShippedMachine(const ShippedMachine&) = delete;
    ShippedMachine& operator=(const ShippedMachine&) = delete;
    ~ShippedMachine() { tearDown(); }

    // The program directory with kadmi.conf, every configuration file of the
    // family folder and the firmware. Call through ASSERT_NO_FATAL_FAILURE.
    void prepare(const std::string& family, const std::vector<FirmwareFile>& firmware)
    {
        if (!SDL_getenv("SDL_VIDEODRIVER"))
            SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        videoStarted = true;

        std::string pattern = (std::filesystem::temp_directory_path() / "kadmi-machine-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        const std::filesystem::path data(KADMI_BINARY_DIR);
        std::filesystem::copy_file(data / "kadmi.conf", dir / "kadmi.conf");
        // The family's files, and the settings pages' groups that every
        // machine includes.
        for (const std::string& folder : {family, std::string("common")}) {
            std::filesystem::create_directories(dir / folder);
            for (const auto& entry : std::filesystem::directory_iterator(data / folder))
                if (entry.path().extension() == ".conf")
                    std::filesystem::copy_file(entry.path(), dir / folder / entry.path().filename());
        }
        for (const FirmwareFile& file : firmware) {
            std::filesystem::create_directories((dir / file.programDir).parent_path());
            std::filesystem::copy_file(testDataFile(file.testData), dir / file.programDir);
        }
        previousProgramDir = palGetProgramDir();
        palSetProgramDir(dir.string());
        dirSet = true;
    }

    void tearDown()
    {
        emulation.reset();
        machine = nullptr;
        if (dirSet) {
            palSetProgramDir(previousProgramDir);
            dirSet = false;
        }
        if (!dir.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
            dir.clear();
        }
        if (videoStarted) {
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            videoStarted = false;
        }
    }

    // Starts the program's emulation with these arguments after the program
    // name; exactly one machine must come up.
    void start(std::vector<std::string> args = {})
    {
        // One emulation at a time: a second start ends the first.
        emulation.reset();
        machine = nullptr;
        recordingHost().clear();
        argStore = std::move(args);
        argStore.insert(argStore.begin(), "kadmi-lite");
        argPointers.clear();
        for (std::string& arg : argStore)
            argPointers.push_back(arg.data());
        argPointers.push_back(nullptr);
        emulation = std::make_unique<Emulation>(static_cast<int>(argStore.size()), argPointers.data());
        ASSERT_EQ(emulation->getPlatforms().size(), 1u) << recordingHost().log();
        machine = emulation->getPlatforms().front();
    }

    template <class T>
    T* find(const std::string& name) const
    {
        return dynamic_cast<T*>(emulation->findObject(machine->getName() + "." + name));
    }

    // Each named object runs at the board's crystal divided by its divider,
    // a whole divider of the shipped master clock.
    void expectCrystalDividers(int64_t crystal, const std::vector<std::pair<std::string, int64_t>>& clocks) const
    {
        const int64_t master = emulation->getFrequency();
        ASSERT_EQ(master % crystal, 0) << master;
        for (const auto& [object, crystalDivider] : clocks) {
            auto* found = find<EmuObject>(object);
            ASSERT_NE(found, nullptr) << object;
            EXPECT_EQ(found->getClockDivider(), master / crystal * crystalDivider) << object;
        }
    }

    // Emulated time at the master clock that kadmi.conf sets.
    void runSeconds(double seconds)
    {
        emulation->runTicks(static_cast<uint64_t>(seconds * static_cast<double>(emulation->getFrequency())));
    }

    // Types text as the host does in the machine's window: each character's
    // key-down, its text event, the text release and the key-up, with time
    // for the firmware's keyboard scan between them. '\r' is Return.
    void type(const std::string& text)
    {
        EmuWindow* window = machine->getWindow();
        for (char ch : text) {
            HostKey key = hostKeyOf(ch);
            bool typesText = ch != '\r';
            emulation->processKey(window, key, true, 0);
            if (typesText)
                emulation->processKey(window, HK_NONE, true, static_cast<unsigned char>(ch));
            runSeconds(0.08);
            if (typesText)
                emulation->processKey(window, HK_NONE, false, static_cast<unsigned char>(ch));
            emulation->processKey(window, key, false, 0);
            runSeconds(0.08);
        }
    }

    static HostKey hostKeyOf(char ch)
    {
        if (ch >= 'A' && ch <= 'Z')
            return static_cast<HostKey>(HK_A + (ch - 'A'));
        if (ch >= '1' && ch <= '9')
            return static_cast<HostKey>(HK_1 + (ch - '1'));
        switch (ch) {
        case '0': return HK_0;
        case ',': return HK_COMMA;
        case ' ': return HK_SPACE;
        case '\r': return HK_RETURN;
        default: return HK_NONE;
        }
    }

    std::filesystem::path dir;
    std::unique_ptr<Emulation> emulation;
    Platform* machine = nullptr;

private:
    bool videoStarted = false;
    bool dirSet = false;
    std::string previousProgramDir;
    std::vector<std::string> argStore;
    std::vector<char*> argPointers;
};

// The fixture of a test on a shipped machine; the machine ends with the test.
class ShippedMachineTest : public testing::Test, public ShippedMachine {
protected:
    void TearDown() override { tearDown(); }

    // The program directory, as prepare makes it; without the firmware the
    // test is skipped as "<what> not found in" the shared test data. Call
    // from SetUp, through ASSERT_NO_FATAL_FAILURE when more follows; a test
    // skipped here has IsSkipped() true.
    void prepareOrSkip(const std::string& family, const std::vector<FirmwareFile>& firmware, const std::string& what)
    {
        if (!haveFirmware(firmware))
            GTEST_SKIP() << what << " not found in " << KADMI_TESTDATA_DIR;
        ASSERT_NO_FATAL_FAILURE(prepare(family, firmware));
    }
};

} // namespace machinetest
