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

class OrionMachine : public testing::Test, public machinetest::ShippedMachine {
protected:
    void SetUp() override
    {
        const std::vector<machinetest::FirmwareFile> firmware = {{"orion/m2_2rk.bin", "orion/m2_2rk.bin"},
                                                                  {"orion/romdisk1.bin", "orion/romdisk1.bin"}};
        if (!machinetest::haveFirmware(firmware))
            GTEST_SKIP() << "Orion test data not found in " << KADMI_TESTDATA_DIR;
        ASSERT_NO_FATAL_FAILURE(prepare("orion", firmware));
    }

    void TearDown() override { tearDown(); }

    // The picture of this moment: the core renders once per host frame.
    CrtFrame frame()
    {
        machine->draw();
        return machine->getRenderer()->getFrame();
    }

    // The text on the picture, its background that of the top left pixel.
    std::vector<std::string> screenLines()
    {
        CrtFrame picture = frame();
        return machinetest::readFrameText(picture, machinetest::orionGlyphs("orion/m2_2rk.bin", picture.pixels[0]));
    }
    std::string screenText()
    {
        std::string text;
        for (const std::string& line : screenLines())
            text += line + "\n";
        return text;
    }
};

} // namespace oriontest
