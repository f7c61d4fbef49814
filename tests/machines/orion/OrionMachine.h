#pragma once
// The Orion-128 as the program runs it, from the shipped kadmi.conf and
// orion/orion.conf with the real monitor ROM and ROM disk (see
// ShippedMachine), and its screen read as text with the monitor's font.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "OrionScreen.h"
#include "devices/CrtRenderer.h"
#include "machines/ShippedMachine.h"

namespace oriontest {

inline std::filesystem::path testData(const std::string& name)
{
    return machinetest::testDataFile("orion/" + name);
}

using machinetest::contains;
using machinetest::readBytes;
using machinetest::writeBytes;

// A file of the ROM disk as an ORDOS file (.bru): its record, found by
// walking the records from the end of ORDOS itself at 800 to the FF that
// ends them; empty when there is none of that name.
inline std::vector<uint8_t> romDiskFile(const std::string& name)
{
    std::vector<uint8_t> disk = readBytes(testData("romdisk1.bin"));
    for (size_t at = 0x800; at + 16 <= disk.size() && disk[at] != 0xFF;) {
        const int length = disk[at + 10] | disk[at + 11] << 8;
        const size_t size = static_cast<size_t>(((length - 1) | 0x0F) + 17);
        std::string fileName(disk.begin() + static_cast<long>(at), disk.begin() + static_cast<long>(at) + 8);
        fileName.erase(fileName.find_last_not_of(' ') + 1);
        if (fileName == name && at + size <= disk.size())
            return std::vector<uint8_t>(disk.begin() + static_cast<long>(at),
                                        disk.begin() + static_cast<long>(at + size));
        at += size;
    }
    return {};
}

class OrionMachine : public machinetest::ShippedMachineTest {
protected:
    void SetUp() override
    {
        prepareOrSkip("orion",
                      {{"orion/m2_2rk.bin", "orion/m2_2rk.bin"},
                       {"orion/romdisk1.bin", "orion/romdisk1.bin"},
                       {"orion/m2rk.bin", "orion/m2rk.bin"}},
                      "Orion test data");
    }

    // The boot loader monitor in place of the default one, under the name
    // the configuration looks for.
    void useBootLoaderMonitor()
    {
        std::filesystem::copy_file(dir / "orion" / "m2rk.bin", dir / "orion" / "m2_2rk.bin",
                                   std::filesystem::copy_options::overwrite_existing);
        monitor = "orion/m2rk.bin";
        monitorFontOffset = machinetest::m2rkFontOffset;
    }

    // The picture of this moment: the core renders once per host frame.
    CrtFrame frame()
    {
        machine->draw();
        return machine->getRenderer()->getFrame();
    }

    // The monitor's glyphs on the picture's background, that of its top left
    // pixel.
    machinetest::GlyphSet glyphsOn(const CrtFrame& picture) const
    {
        return machinetest::orionGlyphs(monitor, monitorFontOffset, picture.pixels[0]);
    }
    std::vector<std::string> screenLines()
    {
        CrtFrame picture = frame();
        return machinetest::readFrameText(picture, glyphsOn(picture));
    }
    std::string screenText() { return machinetest::joinedLines(screenLines()); }

    // Whether the screen shows the text, as it looks in the monitor's font
    // (a Cyrillic and a Latin A alike).
    bool shows(const std::string& text)
    {
        CrtFrame picture = frame();
        machinetest::GlyphSet glyphs = glyphsOn(picture);
        const std::string screen = machinetest::joinedLines(machinetest::readFrameText(picture, glyphs));
        return contains(screen, machinetest::asDrawn(text, glyphs));
    }

    // The monitor on the machine, whose font the screen is read with.
    std::string monitor = "orion/m2_2rk.bin";
    int monitorFontOffset = machinetest::m2_2rkFontOffset;
};

} // namespace oriontest
