#pragma once
// The Lvov PK-01 as the program runs it, from the shipped kadmi.conf and
// lvov/lvov.conf with the real ROM (see ShippedMachine).
#include <string>
#include <vector>

#include "core/Platform.h"
#include "devices/CrtRenderer.h"
#include "machines/ShippedMachine.h"
#include "machines/lvov/LvovScreen.h"

namespace lvovtest {

inline const std::vector<machinetest::FirmwareFile>& lvovFirmware()
{
    static const std::vector<machinetest::FirmwareFile> files = {{"lvov/lviv.bin", "lvov/lviv.bin"}};
    return files;
}

class LvovMachine : public testing::Test, public machinetest::ShippedMachine {
protected:
    void SetUp() override
    {
        if (!machinetest::haveFirmware(lvovFirmware()))
            GTEST_SKIP() << "Lvov test data not found in " << KADMI_TESTDATA_DIR;
        ASSERT_NO_FATAL_FAILURE(prepare("lvov", lvovFirmware()));
    }

    void TearDown() override { tearDown(); }

    // Starts the program with the Lvov's option before these arguments.
    void startLvov(std::vector<std::string> args = {})
    {
        args.insert(args.begin(), "-lvov");
        start(std::move(args));
    }

    // Types text as a user does: a character that needs Shift is typed with
    // the host's Shift held from before its key to after it, so the ROM's
    // keyboard scan never sees the key without it. '\r' is Return.
    void typeAsUser(const std::string& text)
    {
        EmuWindow* window = machine->getWindow();
        for (char ch : text) {
            const bool shifted = (ch >= 'A' && ch <= 'Z') || std::string("!\"#$%&'()*+<=>?@|").find(ch) != std::string::npos;
            if (shifted) {
                emulation->processKey(window, HK_LSHIFT, true, 0);
                runSeconds(0.04);
            }
            type(std::string(1, ch));
            if (shifted) {
                emulation->processKey(window, HK_LSHIFT, false, 0);
                runSeconds(0.04);
            }
        }
    }

    // The picture as the window gets it once per host frame.
    CrtFrame frame()
    {
        machine->draw();
        return machine->getRenderer()->getFrame();
    }
    // The text on the picture, one line a character row.
    std::vector<std::string> screenLines() { return machinetest::readFrameText(frame(), lvovGlyphs()); }
    std::string screenText()
    {
        std::string text;
        for (const std::string& line : screenLines())
            text += line + "\n";
        return text;
    }
    // Whether the screen shows this text somewhere.
    bool shows(const std::string& text) { return machinetest::contains(screenText(), machinetest::asDrawn(text, lvovGlyphs())); }
    // Whether a line of the screen is this text, spaces around it aside.
    bool showsLine(const std::string& text)
    {
        const std::string drawn = machinetest::asDrawn(text, lvovGlyphs());
        for (std::string line : screenLines()) {
            line.erase(0, line.find_first_not_of(' '));
            if (line == drawn)
                return true;
        }
        return false;
    }

    // Past the ROM's start-up picture to BASIC's prompt.
    static constexpr double bootSeconds = 8;
};

} // namespace lvovtest
