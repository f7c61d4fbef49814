#pragma once
// The RK-86 as the program runs it: a program directory of its own with the
// shipped kadmi.conf and rk86/rk86.conf, the real monitor ROM and font copied
// in under their configured names, an Emulation started from it (which starts
// the machine), and SDL's video under the dummy driver for its window.
//
// The ROM and font come from the shared test data; without them the test is
// skipped, except under CI, where it fails.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Emulation.h"
#include "core/Platform.h"
#include "devices/Crt8275.h"
#include "host/EmuWindow.h"
#include "host/HostKey.h"
#include "host/Pal.h"
#include "support/RecordingHost.h"

namespace rk86test {

inline std::filesystem::path testData(const std::string& name)
{
    return std::filesystem::path(KADMI_TESTDATA_DIR) / "rk86" / name;
}

// Copies the test data file into the program directory; false (with the test
// failed under CI) when it is not there.
inline bool haveTestData(const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        if (std::filesystem::exists(testData(name)))
            continue;
        if (std::getenv("CI"))
            ADD_FAILURE() << "test data missing: " << testData(name);
        return false;
    }
    return true;
}

class Rk86Machine : public testing::Test {
protected:
    void SetUp() override
    {
        if (!haveTestData({"mon32.bin", "rk_font.bin"}))
            GTEST_SKIP() << "RK-86 test data not found in " << KADMI_TESTDATA_DIR;
        if (!SDL_getenv("SDL_VIDEODRIVER"))
            SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        videoStarted = true;

        std::string pattern = (std::filesystem::temp_directory_path() / "kadmi-rk86-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        std::filesystem::path data(KADMI_BINARY_DIR);
        std::filesystem::create_directories(dir / "rk86");
        std::filesystem::copy_file(data / "kadmi.conf", dir / "kadmi.conf");
        std::filesystem::copy_file(data / "rk86" / "rk86.conf", dir / "rk86" / "rk86.conf");
        std::filesystem::copy_file(testData("mon32.bin"), dir / "rk86" / "mon32.bin");
        std::filesystem::copy_file(testData("rk_font.bin"), dir / "rk86" / "rk_font.bin");
        previousProgramDir = palGetProgramDir();
        palSetProgramDir(dir.string());
    }

    void TearDown() override
    {
        emulation.reset();
        if (!dir.empty()) {
            palSetProgramDir(previousProgramDir);
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
        if (videoStarted) {
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        }
    }

    // Starts the program's emulation with these arguments after the program name.
    void start(std::vector<std::string> args = {})
    {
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

    // Emulated time at the master clock that kadmi.conf sets.
    void runSeconds(double seconds)
    {
        emulation->runTicks(static_cast<uint64_t>(seconds * static_cast<double>(emulation->getFrequency())));
    }

    // The decoded screen as text, one line a character row, trailing blanks
    // cut: codes 0x60-0x7F are the Cyrillic capitals of the RK character set
    // (KOI-7), code 0 (what the monitor clears the screen with) a blank.
    std::vector<std::string> screenLines() const
    {
        static const char* const cyrillic[] = {"Ю", "А", "Б", "Ц", "Д", "Е", "Ф", "Г", "Х", "И", "Й",
                                               "К", "Л", "М", "Н", "О", "П", "Я", "Р", "С", "Т", "У",
                                               "Ж", "В", "Ь", "Ы", "З", "Ш", "Э", "Щ", "Ч", "#"};
        const Crt8275Frame& frame = find<Crt8275>("crt")->getFrame();
        std::vector<std::string> lines;
        for (int r = 0; r < frame.rows; ++r) {
            std::string line;
            for (int c = 0; c < frame.charsPerRow && c < Crt8275Frame::maxColumns; ++c) {
                int chr = frame.symbols[r][c].chr;
                if (chr >= 0x60)
                    line += cyrillic[chr - 0x60];
                else if (chr < 0x20)
                    line += ' ';
                else
                    line += static_cast<char>(chr);
            }
            line.erase(line.find_last_not_of(' ') + 1);
            lines.push_back(line);
        }
        return lines;
    }
    std::string screenText() const
    {
        std::string text;
        for (const std::string& line : screenLines())
            text += line + "\n";
        return text;
    }

    // Types text as the host does in the machine's window: each character's
    // key-down, its text event, the text release and the key-up, with time
    // for the monitor's keyboard scan between them. '\r' is Return.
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
    std::string previousProgramDir;
    std::vector<std::string> argStore;
    std::vector<char*> argPointers;
};

} // namespace rk86test
