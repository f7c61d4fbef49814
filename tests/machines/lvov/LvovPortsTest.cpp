// The Lvov's two 8255s as the ROM programs them: the keyboard port scanning
// both matrices, and the system port's palette, tape output, tape input and
// memory map.
#include <gtest/gtest.h>

#include "bus/AddrSpaceMapper.h"
#include "core/PlatformCore.h"
#include "devices/Ppi8255.h"
#include "host/GeneralSoundSource.h"
#include "machines/MiniMachine.h"
#include "machines/lvov/LvovKeyboard.h"
#include "machines/lvov/LvovPpi8255Circuit1.h"
#include "machines/lvov/LvovPpi8255Circuit2.h"
#include "machines/lvov/LvovRenderer.h"
#include "support/RecordingHost.h"

using namespace machinetest;

namespace {

constexpr int portA = 0, portB = 1, portC = 2, control = 3;
// The ROM's modes: A and B out, C high in, C low out; A out, B in, C high in, C low out.
constexpr uint8_t systemMode = 0x88, keyboardMode = 0x8A;

class LvovPortsTest : public testing::Test {
protected:
    // The processor only keeps time moving for the tape sound's samples.
    MiniMachine m{"LvovCore core\n"
                  "Cpu8080 cpu\n"
                  "Ram videoRam = 0x4000\n"
                  "LvovRenderer renderer\n"
                  "GeneralSoundSource tape\n"
                  "AddrSpaceMapper mapper = 2\n"
                  "LvovPpi8255Circuit1 systemCircuit\n"
                  "systemCircuit.renderer = &renderer\n"
                  "systemCircuit.tapeSoundSource = &tape\n"
                  "systemCircuit.mapper = &mapper\n"
                  "Ppi8255 systemPpi\n"
                  "systemPpi.circuit = &systemCircuit\n"
                  "LvovKeyboard keyboard\n"
                  "LvovPpi8255Circuit2 keyboardCircuit\n"
                  "keyboardCircuit.lvovKeyboard = &keyboard\n"
                  "Ppi8255 keyboardPpi\n"
                  "keyboardPpi.circuit = &keyboardCircuit\n"};
    Ppi8255* systemPpi = m.find<Ppi8255>("systemPpi");
    Ppi8255* keyboardPpi = m.find<Ppi8255>("keyboardPpi");
    LvovKeyboard* keyboard = m.find<LvovKeyboard>("keyboard");

    void SetUp() override
    {
        ASSERT_TRUE(systemPpi && keyboardPpi && keyboard) << recordingHost().log();
        ASSERT_EQ(recordingHost().log(), "");
        systemPpi->writeByte(control, systemMode);
        keyboardPpi->writeByte(control, keyboardMode);
    }
    LvovPpi8255Circuit2* keyboardCircuit() const { return m.find<LvovPpi8255Circuit2>("keyboardCircuit"); }
    uint8_t mainColumns(uint8_t rows)
    {
        keyboardPpi->writeByte(portA, rows);
        return keyboardPpi->readByte(portB);
    }
    uint8_t extraColumns(uint8_t rows)
    {
        keyboardPpi->writeByte(portC, rows);
        return keyboardPpi->readByte(portC) & 0xF0;
    }
};

TEST_F(LvovPortsTest, PortASelectsMainRowsAndPortBReadsTheirColumns)
{
    const struct {
        MachineKey key;
        uint8_t rows;    // written to port A: a 0 selects
        uint8_t columns; // read from port B: a held key reads 0
    } cases[] = {
        {MK_6, 0xFE, 0xFE},     {MK_6, 0xFD, 0xFF},    {MK_6, 0x00, 0xFE},   {MK_9, 0xFE, 0x7F},
        {MK_SHIFT, 0x7F, 0xFE}, {MK_S, 0x7F, 0x7F},    {MK_K67, 0xEF, 0xFE}, {MK_CTRL, 0xBF, 0xFB},
        {MK_C, 0xDF, 0x7F},     {MK_SPACE, 0xF7, 0xFE},
    };
    for (const auto& c : cases) {
        keyboard->setKeyState(c.key, true);
        EXPECT_EQ(mainColumns(c.rows), c.columns) << "key " << c.key << " rows " << int(c.rows);
        keyboard->setKeyState(c.key, false);
        EXPECT_EQ(mainColumns(c.rows), 0xFF);
    }
}

TEST_F(LvovPortsTest, PortCLowSelectsExtraRowsAndPortCHighReadsTheirColumns)
{
    const struct {
        MachineKey key;
        uint8_t rows;
        uint8_t columns;
    } cases[] = {
        // Extra row 0 alone, K90 in column 3: bit 7 low.
        {MK_K90, 0x0E, 0x70}, {MK_K90, 0x0D, 0xF0}, {MK_F1, 0x0D, 0xB0},
        {MK_DOWN, 0x07, 0x70}, {MK_RIGHT, 0x00, 0xE0}, {MK_K66, 0x0B, 0xE0},
    };
    for (const auto& c : cases) {
        keyboard->setKeyState(c.key, true);
        EXPECT_EQ(extraColumns(c.rows), c.columns) << "key " << c.key << " rows " << int(c.rows);
        keyboard->setKeyState(c.key, false);
        EXPECT_EQ(extraColumns(c.rows), 0xF0);
    }
    // The ROM's break test selects every extra row: any key of column 3.
    keyboard->setKeyState(MK_F2, true);
    EXPECT_EQ(extraColumns(0x00), 0x70);
}

TEST_F(LvovPortsTest, KeysOutsideBothMatricesAndClearingChangeNothingLeft)
{
    for (MachineKey key : {MK_NONE, MK_ESC, MK_RUSLAT, MK_JOY_FIRE1})
        keyboard->setKeyState(key, true);
    EXPECT_EQ(mainColumns(0x00), 0xFF);
    EXPECT_EQ(extraColumns(0x00), 0xF0);
    // Clearing releases the keys and the selection alike.
    keyboard->setKeyState(MK_6, true);
    keyboard->setKeyState(MK_UP, true);
    keyboardPpi->writeByte(portA, 0x00);
    keyboardPpi->writeByte(portC, 0x00);
    keyboard->clearKeys();
    keyboard->setKeyState(MK_7, true);
    EXPECT_EQ(keyboardCircuit()->getPortB(), 0xFF) << "no row selected after clearKeys";
    EXPECT_EQ(mainColumns(0xFE), 0xFD);
    EXPECT_EQ(extraColumns(0x00), 0xF0);
}

TEST_F(LvovPortsTest, SystemPortCarriesPaletteTapeAndMemoryMap)
{
    auto* renderer = m.find<LvovRenderer>("renderer");
    auto* tape = m.find<GeneralSoundSource>("tape");
    auto* mapper = m.find<AddrSpaceMapper>("mapper");
    PlatformCore* core = m.platform->getCore();
    ASSERT_TRUE(renderer && tape && mapper && core);

    systemPpi->writeByte(portB, 0x8F); // the ROM's reset value: speaker on, palette 0F
    EXPECT_EQ(renderer->getPaletteReg(), 0x0F);

    // Bit 0 the tape output, bit 1 the map: 1 the RAM, 0 the video RAM.
    systemPpi->writeByte(portC, 0x03);
    EXPECT_TRUE(core->getTapeOut());
    EXPECT_EQ(mapper->getCurPage(), 1);
    tape->sampleValue();
    m.emulation->runTicks(100);
    EXPECT_EQ(tape->sampleValue(), GeneralSoundSource::fullLevel);
    systemPpi->writeByte(portC, 0xFD); // the screen routines' value; the input half keeps nothing
    EXPECT_TRUE(core->getTapeOut());
    EXPECT_EQ(mapper->getCurPage(), 0);
    systemPpi->writeByte(portC, 0x02);
    EXPECT_FALSE(core->getTapeOut());
    EXPECT_EQ(mapper->getCurPage(), 1);
    // The tape input reads low while nothing plays.
    EXPECT_EQ(systemPpi->readByte(portC) & LvovPpi8255Circuit1::tapeInBit, 0);
}

TEST(LvovPortsWithoutParts, CircuitsAnswerWithoutTheirObjects)
{
    MiniMachine m("LvovPpi8255Circuit1 systemCircuit\n"
                  "Ppi8255 systemPpi\n"
                  "systemPpi.circuit = &systemCircuit\n"
                  "LvovPpi8255Circuit2 keyboardCircuit\n"
                  "Ppi8255 keyboardPpi\n"
                  "keyboardPpi.circuit = &keyboardCircuit\n");
    auto* systemPpi = m.find<Ppi8255>("systemPpi");
    auto* keyboardPpi = m.find<Ppi8255>("keyboardPpi");
    ASSERT_TRUE(systemPpi && keyboardPpi);
    systemPpi->writeByte(control, systemMode);
    systemPpi->writeByte(portB, 0x0F);
    systemPpi->writeByte(portC, 0x03);
    EXPECT_EQ(systemPpi->readByte(portC) & 0xF0, 0x00);
    keyboardPpi->writeByte(control, keyboardMode);
    keyboardPpi->writeByte(portA, 0x00);
    keyboardPpi->writeByte(portC, 0x00);
    EXPECT_EQ(keyboardPpi->readByte(portB), 0xFF);
    EXPECT_EQ(keyboardPpi->readByte(portC) & 0xF0, 0xF0);
    EXPECT_EQ(recordingHost().log(), "");
}

} // namespace
