#pragma once
// The PK8000 as the program runs it, from the shipped kadmi.conf and
// pk8000/pk8000.conf with the real ROM (see ShippedMachine).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "devices/CrtRenderer.h"
#include "machines/FrameText.h"
#include "machines/ShippedMachine.h"
#include "machines/pk8000/Pk8000Screen.h"

namespace pk8000test {

inline std::filesystem::path testData(const std::string& name)
{
    return machinetest::testDataFile("pk8000/" + name);
}

using machinetest::contains;
using machinetest::readBytes;
using machinetest::writeBytes;

class Pk8000Machine : public testing::Test, public machinetest::ShippedMachine {
protected:
    void SetUp() override
    {
        const std::vector<machinetest::FirmwareFile> firmware = {{"pk8000/hobby.rom", "pk8000/hobby.rom"}};
        if (!machinetest::haveFirmware(firmware))
            GTEST_SKIP() << "PK8000 ROM not found in " << KADMI_TESTDATA_DIR;
        ASSERT_NO_FATAL_FAILURE(prepare("pk8000", firmware));
    }

    void TearDown() override { tearDown(); }

    // The screen as BASIC's font reads it off the last frame, a line a row,
    // without the blanks of the border and the margin before the text.
    std::vector<std::string> screenLines() const
    {
        std::vector<std::string> lines =
            machinetest::readFrameText(machine->getRenderer()->getFrame(), machinetest::pk8000Glyphs());
        for (std::string& line : lines)
            line.erase(0, line.find_first_not_of(' ') == std::string::npos ? line.size() : line.find_first_not_of(' '));
        return lines;
    }
    std::string screenText() const { return machinetest::joinedLines(screenLines()); }
};


} // namespace pk8000test
