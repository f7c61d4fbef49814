#pragma once
// The Partner as the program runs it, from the shipped kadmi.conf and
// partner/partner.conf, on the firmware of our own making (see
// PartnerTestFirmware.h), its screen read off the rendered picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bus/Ram.h"
#include "devices/CrtRenderer.h"
#include "machines/FrameText.h"
#include "machines/ShippedMachine.h"
#include "machines/partner/PartnerTestFirmware.h"
#include "machines/rkfamily/RkScreen.h"

namespace partnertest {

// The first character set of the test font as the renderer draws it.
inline machinetest::GlyphSet firstFontSet()
{
    machinetest::GlyphSet glyphs;
    glyphs.bytes = testFont();
    glyphs.bytes.resize(fontSetSize);
    glyphs.bytesPerGlyph = 8;
    glyphs.lines = 8;
    glyphs.width = 6;
    glyphs.litOnZero = true;
    glyphs.cellWidth = 6;
    glyphs.cellHeight = 10;
    glyphs.textOf = machinetest::rkCharText;
    return glyphs;
}

class PartnerMachine : public testing::Test, public machinetest::ShippedMachine {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(prepare("partner", {}));
        writeTestFirmware(dir);
    }
    void TearDown() override { tearDown(); }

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
        return machinetest::readFrameText(machine->getRenderer()->getFrame(), firstFontSet());
    }
    std::string pictureText() const
    {
        std::string text;
        for (const std::string& line : pictureLines())
            text += line + "\n";
        return text;
    }
    bool pictureShows(const std::string& part) const { return pictureText().find(part) != std::string::npos; }
};

} // namespace partnertest
