#pragma once
// The RK-86 as the program runs it, from the shipped kadmi.conf and
// rk86/rk86.conf with the real monitor ROM and font (see ShippedMachine).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "devices/Crt8275.h"
#include "machines/ShippedMachine.h"
#include "machines/rkfamily/RkScreen.h"

namespace rk86test {

inline std::filesystem::path testData(const std::string& name)
{
    return machinetest::testDataFile("rk86/" + name);
}

using machinetest::contains;
using machinetest::readBytes;

// The RK-86's files of the shared test data, by their names there.
inline bool haveTestData(const std::vector<std::string>& names)
{
    std::vector<std::string> relatives;
    for (const std::string& name : names)
        relatives.push_back("rk86/" + name);
    return machinetest::haveTestData(relatives);
}

class Rk86Machine : public testing::Test, public machinetest::ShippedMachine {
protected:
    void SetUp() override
    {
        const std::vector<machinetest::FirmwareFile> firmware = {{"rk86/mon32.bin", "rk86/mon32.bin"},
                                                    {"rk86/rk_font.bin", "rk86/rk_font.bin"}};
        if (!machinetest::haveFirmware(firmware))
            GTEST_SKIP() << "RK-86 test data not found in " << KADMI_TESTDATA_DIR;
        ASSERT_NO_FATAL_FAILURE(prepare("rk86", firmware));
    }

    void TearDown() override { tearDown(); }

    // The controller's decoded screen as text, one line a character row.
    std::vector<std::string> screenLines() const { return machinetest::rkScreenLines(find<Crt8275>("crt")->getFrame()); }
    std::string screenText() const { return machinetest::rkScreenText(find<Crt8275>("crt")->getFrame()); }
};

} // namespace rk86test
