#pragma once
// The Mikro-80 as the program runs it, from the shipped kadmi.conf and
// mikro80/mikro80.conf with a real monitor ROM, the font and the ROM disk
// (see ShippedMachine). The machine takes either monitor under one name; the
// fixture's monitor chooses which.
#include <ostream>
#include <string>
#include <vector>

#include "bus/Ram.h"
#include "machines/ShippedMachine.h"
#include "machines/mikro80/VideoRamScreen.h"

namespace mikro80test {

enum class Monitor { original, rkStyle };

inline void PrintTo(Monitor monitor, std::ostream* out)
{
    *out << (monitor == Monitor::original ? "the original monitor" : "the RK-style monitor");
}

inline const char* monitorFile(Monitor monitor)
{
    return monitor == Monitor::original ? "mikro80/monitor_from_disassembly.bin" : "mikro80/monitor1989.bin";
}

inline std::vector<machinetest::FirmwareFile> firmwareWith(Monitor monitor)
{
    return {{monitorFile(monitor), "mikro80/monitor.bin"},
            {"mikro80/font_candidate.bin", "mikro80/font.bin"},
            {"mikro80/romdisk.bin", "mikro80/romdisk.bin"}};
}

class Mikro80Machine : public machinetest::ShippedMachine {
public:
    // Call through ASSERT_NO_FATAL_FAILURE; false (test skipped) without the firmware.
    bool prepareWith(Monitor monitor)
    {
        if (!machinetest::haveFirmware(firmwareWith(monitor)))
            return false;
        prepare("mikro80", firmwareWith(monitor));
        return true;
    }

    // From the start until the monitor waits at its prompt (the RK-style one
    // tests the memory first).
    void boot(Monitor monitor)
    {
        start({"-mikro80"});
        runSeconds(monitor == Monitor::original ? 1 : 4);
    }

    std::vector<std::string> screenLines() const
    {
        return machinetest::videoRamLines(find<Ram>("videoRam")->getBuffer() + 0x800);
    }
    std::string screenText() const { return machinetest::joinedLines(screenLines()); }
};

} // namespace mikro80test
