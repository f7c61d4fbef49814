// The RK keyboard matrix and the 8255 wiring that scans it, through a real
// Ppi8255 programmed as the RK-86 monitor programs it.
#include <gtest/gtest.h>

#include "core/PlatformCore.h"
#include "devices/Ppi8255.h"
#include "host/GeneralSoundSource.h"
#include "machines/MiniMachine.h"
#include "machines/rkfamily/RkKeyboard.h"
#include "machines/rkfamily/RkPpi8255Circuit.h"

using namespace machinetest;

namespace {

constexpr int portA = 0, portB = 1, portC = 2, control = 3;
// A output (scan), B input (rows), C high input (modifiers, tape), C low output.
constexpr uint8_t monitorMode = 0x8A;

class RkKeyboardTest : public testing::Test {
protected:
    // The processor only keeps time moving between the sound mixer's samples.
    MiniMachine m{"Rk86Core core\n"
                  "Cpu8080 cpu\n"
                  "GeneralSoundSource tape\n"
                  "RkKeyboard keyboard\n"
                  "RkPpi8255Circuit circuit\n"
                  "circuit.rkKeyboard = &keyboard\n"
                  "circuit.tapeSoundSource = &tape\n"
                  "Ppi8255 ppi\n"
                  "ppi.circuit = &circuit\n"};
    RkKeyboard* keyboard = m.find<RkKeyboard>("keyboard");
    Ppi8255* ppi = m.find<Ppi8255>("ppi");

    void SetUp() override
    {
        ASSERT_TRUE(keyboard && ppi);
        ppi->writeByte(control, monitorMode);
    }
    uint8_t scan(uint8_t rows)
    {
        ppi->writeByte(portA, rows);
        return ppi->readByte(portB);
    }
    void setMatrix(const char* word) { ASSERT_TRUE(keyboard->setProperty("matrix", PropertyValueList{word})); }
};

TEST_F(RkKeyboardTest, HeldKeyPullsItsBitLowInASelectedRow)
{
    keyboard->setKeyState(MK_A, true); // row 4, bit 1
    EXPECT_EQ(scan(0xEF), 0xFD);
    EXPECT_EQ(scan(0xFF), 0xFF);
    EXPECT_EQ(scan(0xF7), 0xFF); // another row selected
    keyboard->setKeyState(MK_A, false);
    EXPECT_EQ(scan(0xEF), 0xFF);
}

TEST_F(RkKeyboardTest, TwoSelectedRowsReadTheOrOfBoth)
{
    keyboard->setKeyState(MK_ESC, true); // row 0, bit 2
    keyboard->setKeyState(MK_CR, true);  // row 1, bit 2
    keyboard->setKeyState(MK_TAB, true); // row 1, bit 0
    EXPECT_EQ(scan(0xFC), 0xFA);
    EXPECT_EQ(scan(0xFE), 0xFB);
}

TEST_F(RkKeyboardTest, Bit7ReadsZeroOnlyOnTheMikro80)
{
    EXPECT_EQ(scan(0x00) & 0x80, 0x80);
    keyboard->setKeyState(MK_SPACE, true); // rk row 7, bit 7
    EXPECT_EQ(scan(0x7F) & 0x80, 0x00);
    keyboard->clearKeys();
    setMatrix("mikro80");
    EXPECT_EQ(scan(0x00), 0x7F);
}

TEST_F(RkKeyboardTest, ModifierLinesFollowTheMatrix)
{
    struct Case {
        const char* matrix;
        MachineKey key;
        int bit;
    };
    const Case cases[] = {
        {"rk", MK_SHIFT, 5},       {"rk", MK_CTRL, 6},       {"rk", MK_RUSLAT, 7},
        {"partner", MK_SHIFT, 5},  {"partner", MK_CTRL, 6},  {"partner", MK_RUSLAT, 4},
        {"mikrosha", MK_SHIFT, 7}, {"mikrosha", MK_CTRL, 6}, {"mikrosha", MK_RUSLAT, 5},
        {"mikro80", MK_SHIFT, 2},  {"mikro80", MK_CTRL, 1},  {"mikro80", MK_RUSLAT, 0},
    };
    for (const Case& c : cases) {
        setMatrix(c.matrix);
        keyboard->clearKeys();
        EXPECT_EQ(keyboard->getModifiers(), 0xFF) << c.matrix;
        keyboard->setKeyState(c.key, true);
        EXPECT_EQ(keyboard->getModifiers(), static_cast<uint8_t>(~(1 << c.bit))) << c.matrix << " " << c.key;
    }
}

TEST_F(RkKeyboardTest, PortCReadsModifiersHighAndTapeInputLow)
{
    // Bits 0-3 are the output half; the input half carries Shift, Ctrl, Rus/Lat
    // and bit 4, the tape, low while nothing plays.
    EXPECT_EQ(ppi->readByte(portC) & 0xF0, 0xE0);
    keyboard->setKeyState(MK_SHIFT, true);
    EXPECT_EQ(ppi->readByte(portC) & 0xF0, 0xC0);
}

TEST_F(RkKeyboardTest, KeysTheTableLacksChangeNothing)
{
    for (const char* matrix : {"rk", "partner", "mikrosha", "mikro80"}) {
        setMatrix(matrix);
        keyboard->clearKeys();
        keyboard->setKeyState(MK_NONE, true);
        keyboard->setKeyState(MK_K68, true);
        keyboard->setKeyState(MK_JOY_FIRE1, true);
        EXPECT_EQ(scan(0x00) | (matrix == std::string("mikro80") ? 0x80 : 0), 0xFF) << matrix;
        EXPECT_EQ(keyboard->getModifiers(), 0xFF) << matrix;
    }
}

TEST_F(RkKeyboardTest, SameKeyFindsItsOwnPlaceInEachMatrix)
{
    keyboard->setKeyState(MK_K65, true);
    EXPECT_EQ(scan(0xFD), 0xFD); // rk: row 1, bit 1
    setMatrix("mikrosha");
    keyboard->clearKeys();
    keyboard->setKeyState(MK_K65, true);
    EXPECT_EQ(scan(0xF7), 0xFE); // mikrosha: row 3, bit 0
    setMatrix("mikro80");
    keyboard->clearKeys();
    keyboard->setKeyState(MK_CR, true);
    EXPECT_EQ(scan(0x7F), 0x6F); // mikro80: row 7, bit 4, bit 7 missing
}

TEST_F(RkKeyboardTest, ResetReleasesEveryKeyAndUnknownMatrixWordsAreRefused)
{
    keyboard->setKeyState(MK_A, true);
    keyboard->setKeyState(MK_SHIFT, true);
    m.platform->reset();
    ppi->writeByte(control, monitorMode);
    EXPECT_EQ(scan(0x00), 0xFF);
    EXPECT_EQ(keyboard->getModifiers(), 0xFF);

    for (const char* word : {"RK", "mikro-80", ""})
        EXPECT_FALSE(keyboard->setProperty("matrix", PropertyValueList{word})) << word;
    EXPECT_EQ(keyboard->getMatrix(), RkKeyboard::MATRIX_RK);
}

TEST_F(RkKeyboardTest, PortCBit0IsTheTapeOutput)
{
    auto* core = m.find<PlatformCore>("core");
    auto* tape = m.find<GeneralSoundSource>("tape");
    ASSERT_TRUE(core && tape);
    tape->sampleValue();
    ppi->writeByte(portC, 0x0E); // every output bit but the tape
    EXPECT_FALSE(core->getTapeOut());
    ppi->writeByte(control, 0x01); // bit set of C0
    EXPECT_TRUE(core->getTapeOut());
    m.emulation->runTicks(100); // less than one sound-mixer period (the mixer samples it too)
    EXPECT_EQ(tape->sampleValue(), GeneralSoundSource::fullLevel);
    ppi->writeByte(control, 0x00);
    EXPECT_FALSE(core->getTapeOut());
}

TEST(RkPpi8255CircuitTest, WithoutKeyboardOrTapeSourceNothingIsHeldAndNothingBreaks)
{
    MiniMachine m("RkPpi8255Circuit circuit\n"
                  "circuit.rkKeyboard = &nothing\n"
                  "Ppi8255 ppi\n"
                  "ppi.circuit = &circuit\n");
    auto* ppi = m.find<Ppi8255>("ppi");
    ASSERT_NE(ppi, nullptr);
    ppi->writeByte(control, monitorMode);
    ppi->writeByte(portA, 0x00);
    EXPECT_EQ(ppi->readByte(portB), 0xFF);
    EXPECT_EQ(ppi->readByte(portC) & 0xF0, 0xE0);
    ppi->writeByte(portC, 0x01); // no core, no tape source
    ppi->writeByte(control, 0x9B); // all input
    EXPECT_EQ(ppi->readByte(portA), 0xFF);
}

} // namespace
