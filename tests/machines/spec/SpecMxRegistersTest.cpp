// The Specialist-MX's registers: the colour register, the page select in
// both modes and the floppy controls.
#include <gtest/gtest.h>

#include "bus/AddrSpaceMapper.h"
#include "devices/Fdc1793.h"
#include "machines/MiniMachine.h"
#include "machines/spec/SpecMxColorRegister.h"
#include "machines/spec/SpecMxFddControlRegisters.h"
#include "machines/spec/SpecMxMemPageSelector.h"
#include "machines/spec/SpecVideoRam.h"
#include "support/RecordingHost.h"

using namespace machinetest;

// The video RAM keeps a colour beside every byte, taken from the latch at the moment the byte is
// written. The register only changes that latch, so what is already on the screen keeps its
// colour.
TEST(SpecMxColorRegisterTest, ColoursWhatIsWrittenAfterIt)
{
    MiniMachine m{"SpecVideoRam videoRam = 0x3000\nSpecMxColorRegister colorReg\ncolorReg.videoRam = &videoRam\n"
                  "SpecMxColorRegister unwired\n"};
    auto* videoRam = m.find<SpecVideoRam>("videoRam");
    auto* colorReg = m.find<SpecMxColorRegister>("colorReg");
    ASSERT_TRUE(videoRam && colorReg);
    videoRam->writeByte(0, 0xFF);
    colorReg->writeByte(3, 0xB1); // every address of the register
    videoRam->writeByte(1, 0xFF);
    EXPECT_EQ(videoRam->getColorBuffer()[0], SpecVideoRam::resetColor) << "the colour latched before";
    EXPECT_EQ(videoRam->getColorBuffer()[1], 0xB1);
    // The register can only be written; reading it gives FF, not the colour last set.
    EXPECT_EQ(colorReg->readByte(0), 0xFF);
    m.find<SpecMxColorRegister>("unwired")->writeByte(0, 0x12); // nothing to colour
    EXPECT_EQ(videoRam->getColor(), 0xB1);
}

TEST(SpecMxMemPageSelectorTest, TheAddressWrittenChoosesThePage)
{
    // Ten pages are just enough: page 0 is the ROM, page 1 the RAM, and the highest bank number 7
    // gives page 2 + 7 = 9.
    MiniMachine m{"AddrSpaceMapper mapper = 10\nSpecMxMemPageSelector selector\nselector.mapper = &mapper\n"};
    auto* mapper = m.find<AddrSpaceMapper>("mapper");
    auto* selector = m.find<SpecMxMemPageSelector>("selector");
    ASSERT_TRUE(mapper && selector);
    struct Case {
        const char* mode;
        int addr;
        uint8_t value;
        int page;
    };
    // Address 0 selects page 1, and addresses 2 and 3 select page 0, whatever the value. Address 1
    // in 8banks mode adds the value's low three bits to 2: 0F gives 2 + 7 = 9, F8 gives 2 + 0 = 2.
    // In 1bank mode the value is ignored and the page is 2.
    const Case cases[] = {
        {"8banks", 0, 0xFF, 1}, {"8banks", 1, 0x00, 2}, {"8banks", 1, 0x05, 7}, {"8banks", 1, 0x0F, 9},
        {"8banks", 1, 0xF8, 2}, {"8banks", 2, 0x01, 0}, {"8banks", 3, 0x01, 0}, {"1bank", 1, 0x0F, 2},
        {"1bank", 1, 0x07, 2},  {"1bank", 0, 0x07, 1},  {"1bank", 2, 0x07, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.addr) + " " + std::to_string(c.value));
        ASSERT_TRUE(selector->setProperty("mode", PropertyValueList{c.mode}));
        // No case expects page 5, so a write that selects nothing cannot pass.
        mapper->setCurPage(5);
        selector->writeByte(c.addr, c.value);
        EXPECT_EQ(mapper->getCurPage(), c.page);
    }
    // The last case ended on page 0 already; page 1 is selected first so that the reset has
    // something to change.
    selector->writeByte(0, 0);
    selector->reset();
    EXPECT_EQ(mapper->getCurPage(), 0) << "a reset selects the ROM page";
    // The mode's name is matched with its case, and an unknown one is refused.
    EXPECT_FALSE(selector->setProperty("mode", PropertyValueList{"8Banks"}));
    EXPECT_EQ(selector->readByte(0), 0xFF);
}

TEST(SpecMxFddControlRegistersTest, RegisterThreeSelectsTheDriveAndTwoTheSide)
{
    MiniMachine m{"Fdc1793 fdc\nSpecMxFddControlRegisters controls\ncontrols.fdc = &fdc\n"
                  "SpecMxFddControlRegisters unwired\n"};
    auto* fdc = m.find<Fdc1793>("fdc");
    auto* controls = m.find<SpecMxFddControlRegisters>("controls");
    ASSERT_TRUE(fdc && controls);
    // The controller's selection is read from its debug text, from "D:" to the end of that line,
    // so a change to that format breaks this test too.
    auto selection = [&] {
        std::string info = fdc->getDebugInfo();
        return info.substr(info.find("D:"), info.find('\n', info.find("D:")) - info.find("D:"));
    };
    struct Case {
        int addr;
        uint8_t value;
        const char* selected;
    };
    // The cases build on one another, as the drive and the side hold until written again. Only the
    // low two bits of the address count, so FFF2 is register 2 and 7 is register 3, and only bit 0
    // of the value: FE selects drive 0 and 03 drive 1. Registers 0 and 1 change neither.
    const Case cases[] = {
        {3, 0x01, "D:1 H:0"}, {3, 0xFE, "D:0 H:0"}, {3, 0x03, "D:1 H:0"}, {2, 0xFF, "D:1 H:1"},
        {0xFFF2, 0x00, "D:1 H:0"}, {0, 0x00, "D:1 H:0"}, {1, 0x00, "D:1 H:0"}, {7, 0x00, "D:0 H:0"},
    };
    for (const Case& c : cases) {
        controls->writeByte(c.addr, c.value);
        EXPECT_EQ(selection(), c.selected) << c.addr << " " << int(c.value);
    }
    // Without a controller attached the write must simply have no effect.
    m.find<SpecMxFddControlRegisters>("unwired")->writeByte(3, 1);
    EXPECT_EQ(controls->readByte(3), 0xFF);
}
