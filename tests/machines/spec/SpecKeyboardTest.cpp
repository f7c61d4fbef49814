// The Specialist's key matrix and the main 8255's wiring, through a real
// Ppi8255 programmed as the Monitor programs it for either way of scanning.
#include <gtest/gtest.h>

#include "core/PlatformCore.h"
#include "devices/Ppi8255.h"
#include "host/GeneralSoundSource.h"
#include "machines/MiniMachine.h"
#include "machines/spec/SpecKeyboard.h"
#include "machines/spec/SpecPpi8255Circuit.h"

using namespace machinetest;

namespace {

constexpr int portA = 0, portB = 1, portC = 2, control = 3;
constexpr uint8_t columnsOut = 0x82; // A out, B in, C out: columns driven, rows read
constexpr uint8_t rowsOut = 0x91;    // A in, B out, C low in, C high out: rows driven
constexpr uint16_t noColumn = 0x0FFF;
constexpr uint8_t noRow = 0x3F;
constexpr uint8_t nrUp = 0x02;

class SpecKeyboardTest : public testing::Test {
protected:
    MiniMachine m{"SpecCore core\n"
                  "Cpu8080 cpu\n"
                  "cpu.core = &core\n"
                  "GeneralSoundSource tape\n"
                  "GeneralSoundSource beep\n"
                  "SpecKeyboard keyboard\n"
                  "SpecPpi8255Circuit circuit\n"
                  "circuit.specKeyboard = &keyboard\n"
                  "circuit.tapeSoundSource = &tape\n"
                  "circuit.beepSoundSource = &beep\n"
                  "Ppi8255 ppi\n"
                  "ppi.circuit = &circuit\n"};
    SpecKeyboard* keyboard = m.find<SpecKeyboard>("keyboard");
    Ppi8255* ppi = m.find<Ppi8255>("ppi");

    void SetUp() override { ASSERT_TRUE(keyboard && ppi); }

    // Columns 0-7 on port A and 8-11 on port C bits 0-3, a 0 driving; port B
    // answers rows 0-5 on bits 2-7, NR on bit 1 and the tape on bit 0.
    uint8_t readRows(uint16_t columns)
    {
        ppi->writeByte(control, columnsOut);
        ppi->writeByte(portA, static_cast<uint8_t>(columns));
        ppi->writeByte(portC, static_cast<uint8_t>(columns >> 8 & 0x0F));
        return ppi->readByte(portB);
    }
    // Rows 0-5 on port B bits 2-7, a 0 driving; columns come back on port A
    // and port C bits 0-3.
    uint16_t readColumns(uint8_t rows)
    {
        ppi->writeByte(control, rowsOut);
        ppi->writeByte(portB, static_cast<uint8_t>(rows << 2 | 0x03));
        return static_cast<uint16_t>(ppi->readByte(portA) | (ppi->readByte(portC) & 0x0F) << 8);
    }
    void setMatrix(const char* word) { ASSERT_TRUE(keyboard->setProperty("matrix", PropertyValueList{word})); }
};

uint16_t only(int bit, uint16_t all)
{
    return static_cast<uint16_t>(all & ~(1 << bit));
}

} // namespace

TEST_F(SpecKeyboardTest, KeyIsSeenBothWaysRound)
{
    struct Case {
        MachineKey key;
        int row;
        int column;
    };
    // The corners of the original table, and columns on port C.
    const Case cases[] = {{MK_CR, 0, 0}, {MK_RUSLAT, 0, 11}, {MK_K67, 5, 0},
                          {MK_F1, 5, 11}, {MK_J, 3, 11},     {MK_I, 1, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        keyboard->clearKeys();
        keyboard->setKeyState(c.key, true);
        EXPECT_EQ(readRows(only(c.column, noColumn)), only(c.row + 2, 0xFF));
        EXPECT_EQ(readRows(0), only(c.row + 2, 0xFF)) << "all columns driven";
        EXPECT_EQ(readRows(static_cast<uint16_t>(1 << c.column)), 0xFF) << "every column but its own";
        EXPECT_EQ(readColumns(static_cast<uint8_t>(only(c.row, noRow))), only(c.column, noColumn));
        EXPECT_EQ(readColumns(static_cast<uint8_t>(1 << c.row)), noColumn) << "every row but its own";
        keyboard->setKeyState(c.key, false);
        EXPECT_EQ(readRows(0), 0xFF);
        EXPECT_EQ(readColumns(0), noColumn);
    }
}

TEST_F(SpecKeyboardTest, ShiftIsTheNrKeyOnly)
{
    EXPECT_EQ(readRows(0), 0xFF);
    keyboard->setKeyState(MK_SHIFT, true);
    EXPECT_TRUE(keyboard->isNrKeyPressed());
    EXPECT_EQ(readRows(0), 0xFF & ~nrUp);
    EXPECT_EQ(readColumns(0), noColumn);
    keyboard->setKeyState(MK_SHIFT, false);
    EXPECT_EQ(readRows(0), 0xFF);
}

TEST_F(SpecKeyboardTest, RamfosMatrixMovesEscAndDropsCtrl)
{
    setMatrix("ramfos");
    EXPECT_EQ(keyboard->getPropertyValue("matrix"), "ramfos");
    keyboard->setKeyState(MK_ESC, true);
    EXPECT_EQ(readColumns(static_cast<uint8_t>(only(5, noRow))), only(11, noColumn));
    keyboard->clearKeys();
    keyboard->setKeyState(MK_CTRL, true);
    EXPECT_EQ(readRows(0), 0xFF);
    keyboard->setKeyState(MK_TAB, true);
    EXPECT_EQ(readColumns(static_cast<uint8_t>(only(0, noRow))), only(3, noColumn));

    setMatrix("original");
    keyboard->clearKeys();
    keyboard->setKeyState(MK_ESC, true);
    EXPECT_EQ(readColumns(static_cast<uint8_t>(only(0, noRow))), only(6, noColumn));
    EXPECT_FALSE(keyboard->setProperty("matrix", PropertyValueList{"Ramfos"}));
    EXPECT_EQ(keyboard->getPropertyValue("matrix"), "original");
}

TEST_F(SpecKeyboardTest, KeyListedTwiceActsAtItsFirstPlaceOnly)
{
    // A table of this keyboard lists no key twice; the first place in row
    // order is the one taken, so releasing reaches the same place.
    keyboard->setKeyState(MK_K72, true); // original: row 5, column 2
    EXPECT_EQ(readColumns(static_cast<uint8_t>(only(5, noRow))), only(2, noColumn));
    keyboard->setKeyState(MK_K72, false);
    EXPECT_EQ(readColumns(0), noColumn);
    keyboard->setKeyState(MK_NONE, true);
    keyboard->setKeyState(MK_JOY_FIRE1, true);
    EXPECT_EQ(readColumns(0), noColumn);
    EXPECT_EQ(readRows(0), 0xFF);
}

TEST_F(SpecKeyboardTest, PortsTurnedInputDriveNoLine)
{
    keyboard->setKeyState(MK_A, true); // row 2, column 8 (port C bit 0)
    EXPECT_EQ(readColumns(0), only(8, noColumn));
    // Port B turns input: its rows are no longer driven.
    ppi->writeByte(control, columnsOut);
    EXPECT_EQ(keyboard->getRowData() & noColumn, noColumn);
    EXPECT_EQ(readRows(0), only(4, 0xFF));
    // Port A and the low half of port C turn input: no column is driven.
    ppi->writeByte(control, rowsOut);
    EXPECT_EQ(keyboard->getColumnData(), 0xFF);
}

TEST_F(SpecKeyboardTest, PortCDrivesBeeperTapeAndCoreAndModeWordsClearThem)
{
    auto* beep = m.find<GeneralSoundSource>("beep");
    auto* tape = m.find<GeneralSoundSource>("tape");
    PlatformCore* core = m.platform->getCore();
    ASSERT_TRUE(beep && tape && core);
    ppi->writeByte(control, columnsOut);
    ppi->writeByte(control, 0x0B); // bit 5 set
    ppi->writeByte(control, 0x0F); // bit 7 set
    EXPECT_TRUE(core->getTapeOut());
    beep->sampleValue(); // each sample averages the level since the last
    tape->sampleValue();
    m.emulation->runTicks(100); // less than one sound-mixer period (the mixer samples them too)
    EXPECT_EQ(beep->sampleValue(), GeneralSoundSource::fullLevel);
    EXPECT_EQ(tape->sampleValue(), GeneralSoundSource::fullLevel);
    ppi->writeByte(control, columnsOut);
    EXPECT_FALSE(core->getTapeOut());
    m.emulation->runTicks(100);
    EXPECT_EQ(beep->sampleValue(), 0);
    EXPECT_EQ(tape->sampleValue(), 0);
}

TEST(SpecPpi8255CircuitAlone, WithoutAKeyboardNoKeyIsHeld)
{
    MiniMachine m{"SpecPpi8255Circuit circuit\nPpi8255 ppi\nppi.circuit = &circuit\n"};
    auto* ppi = m.find<Ppi8255>("ppi");
    ASSERT_NE(ppi, nullptr);
    ppi->writeByte(control, columnsOut);
    ppi->writeByte(portC, 0xFF); // nothing to drive: no core, no sound, no video RAM
    EXPECT_EQ(ppi->readByte(portB), 0xFF);
    ppi->writeByte(control, rowsOut);
    EXPECT_EQ(ppi->readByte(portA), 0xFF);
    EXPECT_EQ(ppi->readByte(portC) & 0x0F, 0x0F);
}
