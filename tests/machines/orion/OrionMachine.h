#pragma once
// The Orion-128 as the program runs it, from the shipped kadmi.conf and
// orion/orion.conf with the real monitor ROM and ROM disk (see
// ShippedMachine), and its screen read as text with the font the monitor
// unpacks into page 0 at F000.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bus/Ram.h"
#include "devices/CrtRenderer.h"
#include "machines/ShippedMachine.h"
#include "machines/rkfamily/RkScreen.h"

namespace oriontest {

inline std::filesystem::path testData(const std::string& name)
{
    return machinetest::testDataFile("orion/" + name);
}

inline std::vector<uint8_t> readBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes)
{
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The monitor's font as it unpacks it: 8 bytes a glyph from code 0x20 at
// F000 of page 0, 6 pixels wide (bit 5 leftmost), on cells of 6 x 10.
constexpr int fontAddress = 0xF000;
constexpr int firstGlyph = 0x20;
constexpr int glyphCount = 0x60;

inline machinetest::GlyphSet monitorGlyphs(const Ram& page0)
{
    machinetest::GlyphSet glyphs;
    glyphs.bytes.assign(firstGlyph * 8, 0);
    const uint8_t* font = page0.getBuffer() + fontAddress;
    glyphs.bytes.insert(glyphs.bytes.end(), font, font + glyphCount * 8);
    glyphs.bytesPerGlyph = 8;
    glyphs.lines = 8;
    glyphs.width = 6;
    glyphs.cellWidth = 6;
    glyphs.cellHeight = 10;
    glyphs.textOf = machinetest::rkCharText;
    return glyphs;
}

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

    std::vector<std::string> screenLines()
    {
        return machinetest::readFrameText(frame(), monitorGlyphs(*find<Ram>("ram0")));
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
