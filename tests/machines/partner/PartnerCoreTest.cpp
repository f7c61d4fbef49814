// The Partner's core, keyboard 8255 wiring and small registers: the retrace
// interrupt held until EI, the beeper chopped by the line counter, port C's
// bits, the colour module's switch and the floppy module's drive/side bits.
#include <gtest/gtest.h>

#include "bus/Ram.h"
#include "core/PlatformCore.h"
#include "cpu/Cpu8080.h"
#include "devices/Fdc1793.h"
#include "devices/Ppi8255.h"
#include "host/GeneralSoundSource.h"
#include "machines/MiniMachine.h"
#include "machines/partner/PartnerCore.h"
#include "machines/partner/PartnerFddControlRegister.h"
#include "machines/partner/PartnerMcpgSelector.h"
#include "machines/partner/PartnerPpi8255Circuit.h"
#include "machines/rkfamily/RkKeyboard.h"
#include "support/PropertyValues.h"

using namespace machinetest;

namespace {

class PartnerCoreTest : public testing::Test {
protected:
    MiniMachine m{"Ram ram = 0x10000\n"
                  "PartnerCore core\n"
                  "Cpu8080 cpu\n"
                  "cpu.frequency = 2000000\n"
                  "cpu.addrSpace = &ram\n"
                  "cpu.startAddr = 0x100\n"
                  "cpu.core = &core\n"
                  "core.cpu = &cpu\n"
                  "GeneralSoundSource beeper\n"
                  "core.beepSoundSource = &beeper\n"
                  "GeneralSoundSource tape\n"
                  "RkKeyboard keyboard\n"
                  "keyboard.matrix = partner\n"
                  "PartnerPpi8255Circuit circuit\n"
                  "circuit.rkKeyboard = &keyboard\n"
                  "circuit.tapeSoundSource = &tape\n"
                  "circuit.core = &core\n"
                  "Ppi8255 ppi\n"
                  "ppi.circuit = &circuit\n"};
    PartnerCore* core = m.find<PartnerCore>("core");
    Cpu8080* cpu = m.find<Cpu8080>("cpu");
    GeneralSoundSource* beeper = m.find<GeneralSoundSource>("beeper");
    uint8_t* ram = m.find<Ram>("ram")->getBuffer();

    void SetUp() override { ASSERT_TRUE(core && cpu && beeper); }

    // One instruction, as the processor steps outside a scheduler run.
    void step() { cpu->runStep(); }

    // The beeper's level over a stretch shorter than a sound-mixer period.
    int beeperLevelFromNow()
    {
        beeper->sampleValue();
        m.emulation->runTicks(100);
        return beeper->sampleValue();
    }
    bool sounding() const { return core->isBeeperSounding(); }
};

} // namespace

TEST_F(PartnerCoreTest, ARetraceWithInterruptsOffWaitsForEiAndThenRestartsAt30)
{
    // 0100: DI; NOP; NOP; EI; NOP; NOP
    const uint8_t program[] = {0xF3, 0x00, 0x00, 0xFB, 0x00, 0x00};
    std::copy(std::begin(program), std::end(program), ram + 0x100);
    cpu->setSP(0x8000);
    step(); // DI
    core->vrtc(true);
    EXPECT_TRUE(core->isIntPending());
    step();
    step();
    EXPECT_EQ(cpu->getPC(), 0x103);
    step(); // EI: interrupts come on after the next instruction
    EXPECT_TRUE(core->isIntPending());
    EXPECT_EQ(cpu->getPC(), 0x104);
    step(); // NOP, then RST 6
    EXPECT_FALSE(core->isIntPending());
    EXPECT_EQ(cpu->getPC(), 0x30);
    EXPECT_EQ(ram[0x7FFE] | ram[0x7FFF] << 8, 0x105);

    // With interrupts on the retrace is taken at once; the end of retrace
    // and a reset request nothing.
    cpu->setPC(0x104);
    cpu->setInte(true);
    core->vrtc(false);
    EXPECT_EQ(cpu->getPC(), 0x104);
    core->vrtc(true);
    EXPECT_EQ(cpu->getPC(), 0x30);
    cpu->setInte(false);
    core->vrtc(true);
    core->reset();
    EXPECT_FALSE(core->isIntPending());
    cpu->setInte(true);
    core->inte(true);
    EXPECT_EQ(cpu->getPC(), 0x30);
    EXPECT_EQ(cpu->getSP(), 0x7FFC);
}

TEST_F(PartnerCoreTest, PortCBitOneLowSoundsTheBeeperChoppedByLineCounterBitTwo)
{
    const bool chopped[] = {true, true, true, true, false, false, false, false, true, true};
    core->setBeep(false); // port C bit 1 low
    for (int line = 0; line < 10; ++line) {
        core->hrtc(false, line);
        EXPECT_EQ(sounding(), chopped[line]) << line;
    }
    EXPECT_EQ(beeperLevelFromNow(), GeneralSoundSource::fullLevel); // what the sound source is given
    core->hrtc(false, 4);
    EXPECT_EQ(beeperLevelFromNow(), 0);
    // The start of a line's retrace changes nothing.
    core->hrtc(true, 0);
    EXPECT_FALSE(sounding());
    // Bit 1 high: quiet whatever the line.
    core->setBeep(true);
    for (int line : {0, 4, 8}) {
        core->hrtc(false, line);
        EXPECT_FALSE(sounding()) << line;
    }
}

TEST_F(PartnerCoreTest, TheLinesAreListenedToOnlyWhileTheBeeperIsAskedToSound)
{
    core->setBeep(true);
    core->hrtc(false, 3);
    EXPECT_FALSE(core->hearsHrtc());
    core->setBeep(false);
    EXPECT_TRUE(core->hearsHrtc());
    core->hrtc(false, 4);
    EXPECT_TRUE(core->hearsHrtc());
    // The gate the quiet lines left is the one the sound starts with.
    core->setBeep(true);
    core->hrtc(false, 5);
    core->setBeep(false);
    EXPECT_FALSE(sounding());
}

TEST_F(PartnerCoreTest, PortCReadsTapeAndModifiersAndWritesTapeAndBeeper)
{
    auto* circuit = m.find<PartnerPpi8255Circuit>("circuit");
    auto* keyboard = m.find<RkKeyboard>("keyboard");
    ASSERT_TRUE(circuit && keyboard);
    EXPECT_EQ(circuit->getPortC(), 0x70); // nothing held, no tape, bits 3-0 zero
    const struct {
        MachineKey key;
        uint8_t portC;
    } modifiers[] = {{MK_RUSLAT, 0x60}, {MK_SHIFT, 0x50}, {MK_CTRL, 0x30}};
    for (const auto& modifier : modifiers) {
        keyboard->setKeyState(modifier.key, true);
        EXPECT_EQ(circuit->getPortC(), modifier.portC) << modifier.key;
        keyboard->setKeyState(modifier.key, false);
    }

    auto* tape = m.find<GeneralSoundSource>("tape");
    tape->sampleValue();
    circuit->setPortC(0x03); // tape out high, beeper quiet
    EXPECT_TRUE(core->getTapeOut());
    core->hrtc(false, 0);
    EXPECT_FALSE(sounding());
    m.emulation->runTicks(100);
    EXPECT_EQ(tape->sampleValue(), GeneralSoundSource::fullLevel);
    circuit->setPortC(0x00);
    EXPECT_FALSE(core->getTapeOut());
    EXPECT_TRUE(sounding());
}

TEST_F(PartnerCoreTest, WithoutItsObjectsTheCoreAndCircuitDoNothingOfThem)
{
    PartnerCore bare;
    bare.vrtc(true);
    bare.inte(true);
    bare.hrtc(false, 0);
    bare.setBeep(false);
    bare.draw();
    EXPECT_FALSE(bare.isIntPending()); // no processor to hold it for
    for (const char* property : {"crtRenderer", "mcpgCrtRenderer", "mcpgSelector", "cpu", "beepSoundSource"})
        EXPECT_FALSE(bare.setProperty(property, valueList({"m.ram"}))) << property;

    PartnerPpi8255Circuit circuit;
    EXPECT_FALSE(circuit.setProperty("core", valueList({"m.cpu"})));
    EXPECT_EQ(circuit.getPortC(), 0x70);
    circuit.setPortC(0x00);
}

TEST(PartnerMcpgSelectorTest, BitSevenClearSwitchesTheOverlayOnAndResetOff)
{
    TestEmulation emulation;
    PartnerMcpgSelector selector;
    EXPECT_FALSE(selector.isMcpgOn());
    selector.writeByte(0xDC00, 0x7F);
    EXPECT_TRUE(selector.isMcpgOn());
    selector.writeByte(0xDD55, 0x80);
    EXPECT_FALSE(selector.isMcpgOn());
    selector.writeByte(0, 0x00);
    EXPECT_EQ(selector.readByte(0), 0xFF);
    selector.reset();
    EXPECT_FALSE(selector.isMcpgOn());
}

TEST(PartnerFddControlRegisterTest, BitThreeIsTheDriveAndBitSevenTheSide)
{
    MiniMachine m("Fdc1793 fdc\nPartnerFddControlRegister reg\nreg.fdc = &fdc\n");
    auto* fdc = m.find<Fdc1793>("fdc");
    auto* reg = m.find<PartnerFddControlRegister>("reg");
    ASSERT_TRUE(fdc && reg);
    const struct {
        uint8_t value;
        const char* shown;
    } cases[] = {{0x40, "D:0 H:0"}, {0x08, "D:1 H:0"}, {0x88, "D:1 H:1"}, {0xC0, "D:0 H:1"}, {0x77, "D:0 H:0"}};
    for (const auto& c : cases) {
        reg->writeByte(0xDD00, c.value);
        EXPECT_NE(fdc->getDebugInfo().find(c.shown), std::string::npos) << std::hex << int(c.value) << "\n"
                                                                          << fdc->getDebugInfo();
    }
    EXPECT_EQ(reg->readByte(0xDD00), 0xFF);
    EXPECT_FALSE(reg->setProperty("fdc", valueList({"m.reg"})));
}
