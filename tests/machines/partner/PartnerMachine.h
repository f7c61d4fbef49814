#pragma once
// The Partner as the program runs it, from the shipped kadmi.conf and
// partner/partner.conf, on the firmware of our own making (see
// PartnerTestFirmware.h), its screen read off the rendered picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bus/Ram.h"
#include "core/AddressableDevice.h"
#include "devices/CrtRenderer.h"
#include "machines/FrameText.h"
#include "machines/ShippedMachine.h"
#include "machines/partner/PartnerTestFirmware.h"
#include "machines/rkfamily/RkScreen.h"

namespace partnertest {

// A character set of the test font as the renderer draws it.
inline machinetest::GlyphSet fontSet(int set)
{
    const std::vector<uint8_t> font = testFont();
    return machinetest::rkGlyphsOf(std::vector<uint8_t>(font.begin() + set * fontSetSize, font.end()), 10);
}

class PartnerMachine : public machinetest::ShippedMachineTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(prepare("partner", {}));
        for (const MadeFirmware& file : testFirmware()) {
            std::filesystem::create_directories((dir / file.programDir).parent_path());
            machinetest::writeBytes(dir / file.programDir, file.bytes);
        }
    }

    // Starts the machine and lets the monitor greet; nothing is reported.
    void boot(std::vector<std::string> args = {"-partner"})
    {
        ASSERT_NO_FATAL_FAILURE(start(std::move(args)));
        EXPECT_EQ(recordingHost().log(), "");
        runSeconds(0.3);
    }

    // The byte the processor sees in RAM (map 2: the low bank below 8000).
    uint8_t ramByte(int addr) const
    {
        return find<Ram>(addr < 0x8000 ? "ramLow" : "ramHigh")->getBuffer()[addr & 0x7FFF];
    }
    void setRamByte(int addr, uint8_t value)
    {
        find<Ram>(addr < 0x8000 ? "ramLow" : "ramHigh")->getBuffer()[addr & 0x7FFF] = value;
    }

    std::vector<std::string> pictureLines() const
    {
        return machinetest::readFrameText(machine->getRenderer()->getFrame(), fontSet(0));
    }
    std::string pictureText() const { return machinetest::joinedLines(pictureLines()); }
    bool pictureShows(const std::string& part) const { return pictureText().find(part) != std::string::npos; }
};

// The Partner booted to its prompt, with the bus the processor sees.
class BootedPartner : public PartnerMachine {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PartnerMachine::SetUp());
        ASSERT_NO_FATAL_FAILURE(boot());
        bus = find<AddressableDevice>("addrSpace");
        ASSERT_NE(bus, nullptr);
    }
    // The map register (bits 7-4) and the module select register.
    void selectMap(int map) { bus->writeByte(0xDA00, static_cast<uint8_t>(map << 4)); }
    void selectModule(int value) { bus->writeByte(0xDE00, static_cast<uint8_t>(value)); }

    static constexpr int noModule = 0xFF, floppyModule = 0xFD, mcpgModule = 0xFB;

    AddressableDevice* bus = nullptr;
};

} // namespace partnertest
