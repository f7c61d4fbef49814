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

class Pk8000Machine : public machinetest::ShippedMachineTest {
protected:
    void SetUp() override { prepareOrSkip("pk8000", {{"pk8000/hobby.rom", "pk8000/hobby.rom"}}, "PK8000 ROM"); }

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
