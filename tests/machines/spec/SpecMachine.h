#pragma once
// The Specialist as the program runs it, from the shipped kadmi.conf and
// spec/spec.conf with the real Monitor ROM (see ShippedMachine); its screen is
// read off the rendered picture with the Monitor's own glyphs.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "SpecScreen.h"
#include "devices/CrtRenderer.h"
#include "machines/ShippedMachine.h"

namespace spectest {

inline const char* const monitorRom = "spec/mister_orig_monitor_c000_cfff.bin";

inline std::filesystem::path testData(const std::string& relative)
{
    return machinetest::testDataFile(relative);
}

using machinetest::contains;
using machinetest::readBytes;

// A machine of the family from the shipped configuration with its firmware,
// its screen read off the rendered picture with the given glyphs.
class SpecFamilyMachine : public machinetest::ShippedMachineTest {
protected:
    // Call through ASSERT_NO_FATAL_FAILURE; skips without the firmware.
    void prepareWith(const std::vector<machinetest::FirmwareFile>& firmware, machinetest::GlyphSet (*glyphsOf)())
    {
        ASSERT_NO_FATAL_FAILURE(prepareOrSkip("spec", firmware, "firmware"));
        if (!IsSkipped())
            glyphs = glyphsOf();
    }

    // The picture drawn now, as the window gets it once per host frame.
    CrtFrame frame()
    {
        machine->draw();
        CrtRenderer* renderer = machine->getRenderer();
        return renderer ? renderer->getFrame() : CrtFrame();
    }
    std::vector<std::string> screenLines()
    {
        CrtFrame picture = frame();
        if (!picture.pixels)
            return {};
        return machinetest::readFrameText(picture, glyphs);
    }
    std::string screenText() { return machinetest::joinedLines(screenLines()); }
    std::string drawn(const std::string& text) const { return machinetest::asDrawn(text, glyphs); }

    // Presses and releases a host key with time for the firmware's scan.
    void tap(HostKey key)
    {
        emulation->processKey(machine->getWindow(), key, true, 0);
        runSeconds(0.1);
        emulation->processKey(machine->getWindow(), key, false, 0);
        runSeconds(0.1);
    }

    machinetest::GlyphSet glyphs;
};

class SpecMachine : public SpecFamilyMachine {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(prepareWith({{monitorRom, "spec/spec.rom"}},
                                            [] { return machinetest::specGlyphs(testData(monitorRom).string()); }));
    }

    // From the boot loader's wait for a tape to the Monitor's prompt: a key of
    // the top row leaves the wait, Return enters the Monitor.
    void enterMonitor()
    {
        tap(HK_F1);
        tap(HK_RETURN);
        runSeconds(0.3);
    }
};

} // namespace spectest
