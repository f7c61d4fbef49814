#pragma once
// The Apogey BK-01 as the program runs it, from the shipped kadmi.conf and
// apogey/apogey.conf with the real monitor ROM, font and ROM disk (see
// ShippedMachine).
#include <string>
#include <vector>

#include "devices/Crt8275.h"
#include "machines/ShippedMachine.h"
#include "machines/rkfamily/RkScreen.h"

namespace apogeytest {

inline const std::vector<machinetest::FirmwareFile>& apogeyFirmware()
{
    static const std::vector<machinetest::FirmwareFile> files = {
        {"apogey/apogee.rom", "apogey/apogee.rom"},
        {"apogey/apogee.fnt", "apogey/apogee.fnt"},
        {"apogey/apogee_extrom_romdisk.bin", "apogey/apogee_extrom_romdisk.bin"}};
    return files;
}

class ApogeyMachine : public machinetest::ShippedMachineTest {
protected:
    void SetUp() override { prepareOrSkip("apogey", apogeyFirmware(), "Apogey test data"); }

    // Starts the program with the Apogey's option before these arguments.
    void startApogey(std::vector<std::string> args = {})
    {
        args.insert(args.begin(), "-apogey");
        start(std::move(args));
    }

    // The controller's decoded screen as text, one line a character row.
    std::vector<std::string> screenLines() const { return machinetest::rkScreenLines(find<Crt8275>("crt")->getFrame()); }
    std::string screenText() const { return machinetest::rkScreenText(find<Crt8275>("crt")->getFrame()); }
};

} // namespace apogeytest
