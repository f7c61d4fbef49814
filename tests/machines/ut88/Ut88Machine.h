#pragma once
// The UT-88 as the program runs it, from the shipped kadmi.conf and
// ut88/ut88.conf with monitor F and the font (see ShippedMachine).
#include <string>
#include <vector>

#include "bus/Ram.h"
#include "machines/ShippedMachine.h"
#include "machines/mikro80/VideoRamScreen.h"

namespace ut88test {

inline const std::vector<machinetest::FirmwareFile>& firmware()
{
    static const std::vector<machinetest::FirmwareFile> files = {
        {"ut88/ut88.rom", "ut88/ut88.rom"}, {"ut88/ut88_font_from_repo.bin", "ut88/font.bin"}};
    return files;
}

class Ut88Machine : public machinetest::ShippedMachineTest {
protected:
    void SetUp() override { prepareOrSkip("ut88", firmware(), "UT-88 test data"); }

    void boot(std::vector<std::string> args = {})
    {
        args.insert(args.begin(), "-ut88");
        start(args);
        runSeconds(1);
    }

    std::vector<std::string> screenLines() const
    {
        return machinetest::videoRamLines(find<Ram>("videoRam")->getBuffer());
    }
    std::string screenText() const { return machinetest::joinedLines(screenLines()); }
};

} // namespace ut88test
