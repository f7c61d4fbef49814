// The Orion's page register and the floppy add-on's drive and status
// registers, each on its own objects.
#include <gtest/gtest.h>

#include <string>

#include "bus/AddrSpaceMapper.h"
#include "bus/Ram.h"
#include "devices/Fdc1793.h"
#include "machines/orion/OrionFddControlRegister.h"
#include "machines/orion/OrionFddQueryRegister.h"
#include "machines/orion/OrionMemPageSelector.h"
#include "support/PropertyValues.h"
#include "support/TestEmulation.h"

namespace {

// The drive and side the controller has been given, as its debug text shows
// them ("D:1 H:0").
std::string driveAndSide(Fdc1793& fdc)
{
    // Cuts the text from "D:" to the end of its line. Without a line break after it, find returns
    // npos and substr takes the rest of the text; without "D:" at all, substr throws and the test
    // fails there.
    std::string info = fdc.getDebugInfo();
    size_t at = info.find("D:");
    return info.substr(at, info.find('\n', at) - at);
}

} // namespace

TEST(OrionMemPageSelectorTest, LowTwoBitsSelectOneOfFourPages)
{
    TestEmulation emulation;
    AddrSpaceMapper mapper(4);
    mapper.setName("pages");
    Ram pages[4] = {Ram(0x100), Ram(0x100), Ram(0x100), Ram(0x100)};
    // Each page holds its own marker at 0x10, A0 to A3, so a read through the mapper shows which
    // memory really answers, apart from the number getCurPage reports.
    for (int i = 0; i < 4; ++i) {
        mapper.setPage(i, &pages[i]);
        pages[i].writeByte(0x10, static_cast<uint8_t>(0xA0 + i));
    }
    OrionMemPageSelector selector;
    EXPECT_FALSE(selector.setProperty("mapper", valueList({"nothing"})));
    selector.writeByte(0xF900, 3); // no mapper yet: nothing happens
    EXPECT_EQ(mapper.getCurPage(), 0);
    ASSERT_TRUE(selector.setProperty("mapper", valueList({"pages"})));

    // Only bits 0 and 1 count: 0x81 is 1000 0001 and gives page 1, 0xFE is 1111 1110 and gives
    // page 2.
    const struct {
        uint8_t value;
        int page;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {0xFC, 0}, {0x81, 1}, {0xFE, 2}, {0x07, 3}};
    for (const auto& c : cases) {
        selector.writeByte(0xF9F9, c.value);
        EXPECT_EQ(mapper.getCurPage(), c.page) << int(c.value);
        EXPECT_EQ(mapper.readByte(0x10), 0xA0 + c.page) << int(c.value);
    }
    EXPECT_EQ(selector.readByte(0xF900), 0xFF);
}

TEST(OrionFddControlRegisterTest, BitZeroSelectsTheDriveAndTheBoardTypeTheSide)
{
    TestEmulation emulation;
    Fdc1793 fdc;
    fdc.setName("fdc");
    OrionFddControlRegister control;
    control.writeByte(0xF714, 0x01); // no controller yet: nothing happens
    // The value 0x01 written above would have chosen drive 1, so "D:0" shows that nothing reached
    // the controller.
    EXPECT_EQ(driveAndSide(fdc), "D:0 H:0");
    ASSERT_TRUE(control.setProperty("fdc", valueList({"fdc"})));

    // Bit 0 is the drive in both wirings, and only the side bit moves. Under "standart" 0x11 has
    // bit 4 set and gives side 0; under "spdos" the same byte has bit 1 clear and also gives side
    // 0, bit 4 being ignored there.
    const struct {
        const char* type;
        uint8_t value;
        const char* selected;
    } cases[] = {
        // "standart": bit 4 set is side 0.
        {"standart", 0x10, "D:0 H:0"},
        {"standart", 0x00, "D:0 H:1"},
        {"standart", 0x11, "D:1 H:0"},
        {"standart", 0x03, "D:1 H:1"}, // bit 1 is not the drive's second bit
        {"standart", 0xFE, "D:0 H:0"},
        // "spdos": bit 1 is the side.
        {"spdos", 0x02, "D:0 H:1"},
        {"spdos", 0x11, "D:1 H:0"},
        {"spdos", 0x13, "D:1 H:1"},
        {"spdos", 0xFD, "D:1 H:0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << int(c.value));
        // The type is set before the write, so that each byte is decoded by the wiring of its own
        // case and not by that of the case before.
        ASSERT_TRUE(control.setProperty("type", valueList({c.type})));
        control.writeByte(0xF714, c.value);
        EXPECT_EQ(driveAndSide(fdc), c.selected);
    }
    EXPECT_EQ(control.readByte(0xF714), 0xFF);
}

TEST(OrionFddControlRegisterTest, AnyOtherBoardTypeIsRefusedAndTheWiringKept)
{
    TestEmulation emulation;
    Fdc1793 fdc;
    fdc.setName("fdc");
    OrionFddControlRegister control;
    ASSERT_TRUE(control.setProperty("fdc", valueList({"fdc"})));
    ASSERT_TRUE(control.setProperty("type", valueList({"spdos"})));
    // The words are compared exactly, letter case included, and the accepted spelling is
    // "standart", so the usual English one is refused like any unknown word.
    for (const char* word : {"standard", "SPDOS", "Standart", ""})
        EXPECT_FALSE(control.setProperty("type", valueList({word}))) << word;
    control.writeByte(0xF714, 0x02);
    EXPECT_EQ(driveAndSide(fdc), "D:0 H:1") << "still spdos";
}
