// The PK8000 keyboard through the first 8255's wiring and the input register:
// the 10 x 8 matrix, the row select, the joystick byte with and without the
// keypad as joystick, and the layout's keys and typed characters; the rest of
// port C, the tape output and the beeper.
#include <gtest/gtest.h>

#include <string>

#include "core/PlatformCore.h"
#include "devices/Ppi8255.h"
#include "host/GeneralSoundSource.h"
#include "machines/MiniMachine.h"
#include "machines/pk8000/Pk8000InputRegister.h"
#include "machines/pk8000/Pk8000KbdLayout.h"
#include "machines/pk8000/Pk8000Keyboard.h"
#include "machines/pk8000/Pk8000Ppi8255Circuit1.h"
#include "support/PropertyValues.h"

using namespace machinetest;

namespace {

// Offsets of the 8255's registers as the bus sees them. Port A is not named because no test here
// writes or reads it.
constexpr int portB = 1, portC = 2, control = 3;
// In binary 1000 0010: bit 7 marks a mode word and bit 1 makes port B an input, while the zero
// bits leave A and C as outputs in mode 0.
constexpr uint8_t romMode = 0x82; // A out, B in, C out, as the ROM programs it

// One keyboard object is reached from two sides: the circuit reads its matrix rows for the 8255,
// and the input register reads its joystick byte. Tests set keys directly or through the layout,
// then check what the program would read at the ports.
class Pk8000KeyboardTest : public testing::Test {
protected:
    MiniMachine m{"Pk8000Core core\n"
                  "GeneralSoundSource beep\n"
                  "GeneralSoundSource tape\n"
                  "Pk8000Keyboard keyboard\n"
                  "Pk8000KbdLayout kbdLayout\n"
                  "Pk8000Ppi8255Circuit1 circuit\n"
                  "circuit.keyboard = &keyboard\n"
                  "circuit.beepSoundSource = &beep\n"
                  "circuit.tapeSoundSource = &tape\n"
                  "Ppi8255 ppi\n"
                  "ppi.circuit = &circuit\n"
                  "Pk8000InputRegister input\n"
                  "input.keyboard = &keyboard\n"};
    // These lookups run in declaration order, so they must stay below m, which builds the objects
    // they find.
    Pk8000Keyboard* keyboard = m.find<Pk8000Keyboard>("keyboard");
    Pk8000KbdLayout* layout = m.find<Pk8000KbdLayout>("kbdLayout");
    Ppi8255* ppi = m.find<Ppi8255>("ppi");
    Pk8000InputRegister* input = m.find<Pk8000InputRegister>("input");

    void SetUp() override
    {
        // The pointers are checked before ppi is used. The mode word has to come before any call
        // of row(), which needs port C as an output and port B as an input.
        ASSERT_TRUE(keyboard && layout && ppi && input);
        ppi->writeByte(control, romMode);
    }
    // The row data as the ROM reads it: the row number out on port C, port B in.
    uint8_t row(uint8_t portCValue)
    {
        // The whole byte goes out, so bits 6 and 7 also set the tape and beeper lines; a plain row
        // number leaves both low. In the answer a held key is a 0 bit and an idle row is 0xFF.
        ppi->writeByte(portC, portCValue);
        return ppi->readByte(portB);
    }
    // A failed assertion here leaves only this helper; the calling test carries on.
    void setNumpadJoystick(const char* word) { ASSERT_TRUE(layout->setProperty("numpadJoystick", valueList({word}))); }
    void press(HostKey key, bool pressed) { layout->processKey(key, pressed, 0); }
    // A character typed as the host sends it: key down, text, text release, key up.
    void typeDown(HostKey key, unsigned ch)
    {
        // Sends only the two down events. The caller must send the text release and the key up, or
        // the key stays held for its next check.
        layout->processKey(key, true, 0);
        layout->processKey(HK_NONE, true, ch);
    }
};

TEST_F(Pk8000KeyboardTest, AHeldKeyReadsZeroInItsRowOnly)
{
    // Bit b of a row is expected as ~(1 << b) cut to a byte: MK_K75 at row 2, bit 4 gives 0xEF.
    // The cast is needed because ~ works on an int and would give a negative number.
    const struct {
        MachineKey key;
        int row, bit;
    } cases[] = {
        {MK_0, 0, 0},     {MK_7, 0, 7},       {MK_8, 1, 0},     {MK_SLASH, 1, 7}, {MK_K75, 2, 4},
        {MK_A, 2, 6},     {MK_Z, 5, 7},       {MK_SHIFT, 6, 0}, {MK_RUSLAT, 6, 3}, {MK_F3, 6, 7},
        {MK_CR, 7, 7},    {MK_SPACE, 8, 0},   {MK_RIGHT, 8, 7}, {MK_K82, 9, 0},   {MK_K85, 9, 6},
    };
    for (const auto& c : cases) {
        keyboard->setKeyState(c.key, true);
        // All ten rows are scanned while the key is down, so a key that also showed up in a wrong
        // row would fail.
        for (int r = 0; r < Pk8000Keyboard::rowCount; ++r)
            EXPECT_EQ(row(static_cast<uint8_t>(r)), r == c.row ? static_cast<uint8_t>(~(1 << c.bit)) : 0xFF)
                << "key " << c.key << ", row " << r;
        keyboard->setKeyState(c.key, false);
        EXPECT_EQ(row(static_cast<uint8_t>(c.row)), 0xFF);
    }
    // Neither key has a place in the matrix, so holding both must leave all ten rows at 0xFF.
    keyboard->setKeyState(MK_NONE, true);
    keyboard->setKeyState(MK_K99, true); // a key the matrix lacks
    for (int r = 0; r < Pk8000Keyboard::rowCount; ++r)
        EXPECT_EQ(row(static_cast<uint8_t>(r)), 0xFF);
}

TEST_F(Pk8000KeyboardTest, RowNumbersAbove9SelectRow0)
{
    // MK_3 sits in row 0 at bit 3, hence 0xF7. 0x9A has low nibble 0xA and falls back to row 0,
    // and 0xF0 shows that the high nibble takes no part in the choice. Row 9 is the last that
    // selects itself.
    keyboard->setKeyState(MK_3, true);
    for (uint8_t value : {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0xF0, 0x9A})
        EXPECT_EQ(row(value), 0xF7) << "port C " << int(value);
    EXPECT_EQ(row(0x09), 0xFF);
}

TEST_F(Pk8000KeyboardTest, CursorKeysSpaceAndReturnDoubleAsTheJoystick)
{
    // The two readings have opposite senses: a held key sets its joystick bit but clears its
    // matrix bit. Up gives 0x01 in the joystick byte and 0xDF in row 8.
    const struct {
        HostKey key;
        uint8_t joystick;
        int row, bit;
    } cases[] = {
        {HK_UP, 0x01, 8, 5}, {HK_DOWN, 0x02, 8, 6}, {HK_LEFT, 0x04, 8, 4},
        {HK_RIGHT, 0x08, 8, 7}, {HK_SPACE, 0x10, 8, 0}, {HK_RETURN, 0x20, 7, 7},
    };
    for (const auto& c : cases) {
        press(c.key, true);
        EXPECT_EQ(input->readByte(0x8C), c.joystick) << "key " << c.key;
        EXPECT_EQ(input->readByte(0x8D), c.joystick) << "both ports";
        EXPECT_EQ(row(static_cast<uint8_t>(c.row)), static_cast<uint8_t>(~(1 << c.bit))) << "key " << c.key;
        // Released before the next case, since held keys add up in the joystick byte: Up and Down
        // together would read 0x03.
        press(c.key, false);
        EXPECT_EQ(input->readByte(0x8C), 0);
    }
    press(HK_SPACE, true);
    EXPECT_EQ(row(9), 0xFF) << "Space's second place in the table stays up";
}

TEST_F(Pk8000KeyboardTest, WithNumpadJoystickTheKeypadIsTheJoystick)
{
    setNumpadJoystick("yes");
    EXPECT_EQ(layout->getPropertyValue("numpadJoystick"), "yes");
    const struct {
        HostKey key;
        uint8_t joystick;
    } cases[] = {{HK_KP_8, 0x01}, {HK_KP_2, 0x02}, {HK_KP_4, 0x04}, {HK_KP_6, 0x08}, {HK_KP_5, 0x20}, {HK_KP_0, 0x20}};
    // Keypad 5 and 0 share bit 0x20. The row scan shows that the setting takes these keys away
    // from the matrix instead of adding the joystick to them.
    for (const auto& c : cases) {
        press(c.key, true);
        EXPECT_EQ(input->readByte(0x8C), c.joystick) << "key " << c.key;
        for (int r = 0; r < Pk8000Keyboard::rowCount; ++r)
            EXPECT_EQ(row(static_cast<uint8_t>(r)), 0xFF) << "no key of the matrix";
        press(c.key, false);
    }
    press(HK_UP, true);
    EXPECT_EQ(input->readByte(0x8C), 0) << "the cursor keys are only keys now";
    EXPECT_EQ(row(8), 0xDF);
    press(HK_UP, false);

    // The word is matched with its case, so "Yes" is refused.
    EXPECT_FALSE(layout->setProperty("numpadJoystick", valueList({"Yes"})));
    setNumpadJoystick("no");
    EXPECT_EQ(layout->getPropertyValue("numpadJoystick"), "no");
}

TEST_F(Pk8000KeyboardTest, TheInputRegisterKeepsBit6ClearAndReadsNoJoystickWithoutAKeyboard)
{
    // Up is 0x01 and Return 0x20, so the byte is 0x21. It is compared whole, so a set bit 6 would
    // show as 0x61.
    keyboard->setKeyState(MK_UP, true);
    keyboard->setKeyState(MK_CR, true);
    EXPECT_EQ(input->readByte(0x8D), 0x21);
    input->writeByte(0x8D, 0xFF);
    EXPECT_EQ(input->readByte(0x8D), 0x21) << "writes are ignored";
    Pk8000InputRegister alone;
    EXPECT_EQ(alone.readByte(0x8C), 0);
    keyboard->reset();
    EXPECT_EQ(input->readByte(0x8D), 0) << "a reset releases every key";
    EXPECT_EQ(row(8), 0xFF);
}

TEST_F(Pk8000KeyboardTest, TheLayoutPlacesTheMachinesOwnKeys)
{
    // Asks the translation alone, with no key pressed and numpadJoystick left unset. Several host
    // keys may share a machine key, as Delete and keypad divide do with MK_K81; MK_NONE marks host
    // keys without a counterpart.
    const struct {
        HostKey key;
        MachineKey machine;
    } cases[] = {
        {HK_PAGEUP, MK_RUSLAT}, {HK_DELETE, MK_K81},  {HK_INSERT, MK_K80},   {HK_F6, MK_K75},
        {HK_F8, MK_K77},        {HK_F10, MK_K76},     {HK_F11, MK_K79},      {HK_F12, MK_K78},
        {HK_KP_DIVIDE, MK_K81}, {HK_KP_MULTIPLY, MK_K80}, {HK_KP_MINUS, MK_K67}, {HK_KP_1, MK_K66},
        {HK_KP_3, MK_K84},      {HK_KP_5, MK_K87},    {HK_KP_7, MK_K82},     {HK_KP_9, MK_K83},
        {HK_KP_PERIOD, MK_K85}, {HK_LCTRL, MK_CTRL},  {HK_MENU, MK_K77},     {HK_A, MK_A},
        {HK_F1, MK_F1},         {HK_KP_0, MK_RUSLAT}, {HK_F7, MK_NONE},      {HK_HOME, MK_NONE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(layout->translateKey(c.key), c.machine) << "host key " << c.key;
}

TEST_F(Pk8000KeyboardTest, TypedDigitsTakeTheOppositeShiftAndUnderscoreItsOwnKey)
{
    // Set before any typing, because the cases below expect keys chosen by the character and not
    // by position alone.
    ASSERT_TRUE(layout->setProperty("layout", valueList({"smart"})));
    const uint8_t shiftDown = 0xFE; // row 6 bit 0
    // The underscore's 0xEF in row 2 is bit 4, the place of MK_K75, although the host key pressed
    // is the minus.
    const struct {
        HostKey key;
        unsigned ch;
        int row;
        uint8_t rowData;
        bool shift;
    } cases[] = {
        {HK_3, '3', 0, 0xF7, true},       // the digit is the shifted side
        {HK_3, '#', 0, 0xF7, false},      // the sign the unshifted one
        {HK_MINUS, '_', 2, 0xEF, true},   // a key of its own, shifted
        {HK_A, 'a', 2, 0xBF, false},
        {HK_A, 'A', 2, 0xBF, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.ch)));
        typeDown(c.key, c.ch);
        EXPECT_EQ(row(static_cast<uint8_t>(c.row)), c.rowData);
        // No host shift key is ever sent, so a shift seen in row 6 was pressed by the layout
        // itself to produce the character.
        EXPECT_EQ(row(6), c.shift ? shiftDown : 0xFF);
        // Text release first, then the key, as the host sends them. Both rows must return to 0xFF,
        // or a shift left down would spoil the next case.
        layout->processKey(HK_NONE, false, c.ch);
        layout->processKey(c.key, false, 0);
        EXPECT_EQ(row(static_cast<uint8_t>(c.row)), 0xFF);
        EXPECT_EQ(row(6), 0xFF);
    }
    // The keypad's minus types by position, whatever character it sends.
    typeDown(HK_KP_MINUS, '-');
    // This is MK_K67, which reads at bit 1 of row 8.
    EXPECT_EQ(row(8), 0xFD);
}

TEST_F(Pk8000KeyboardTest, PortCBit6IsTheTapeOutputAndBit7TheBeeper)
{
    GeneralSoundSource* beep = m.find<GeneralSoundSource>("beep");
    GeneralSoundSource* tape = m.find<GeneralSoundSource>("tape");
    PlatformCore* core = m.platform->getCore();
    ASSERT_TRUE(beep && tape && core);
    // 0xC5 and 0x15 also set low bits, which select a row and must not reach either output.
    const struct {
        uint8_t portC;
        bool beeper, tapeOut;
    } cases[] = {{0x80, true, false}, {0x40, false, true}, {0xC5, true, true}, {0x15, false, false}};
    // Each level held for a long while: what the mixer took of the one
    // before is a sample interval at most.
    for (const auto& c : cases) {
        ppi->writeByte(portC, c.portC);
        // The first samples are dropped: they close the time spent at the previous level, so the
        // ones taken after the clock moves cover the new level.
        beep->sampleValue();
        tape->sampleValue();
        m.emulation->advanceCurClock(m.emulation->getCurClock() + 1000000);
        EXPECT_NEAR(beep->sampleValue(), c.beeper ? GeneralSoundSource::fullLevel : 0, 30) << "port C " << int(c.portC);
        EXPECT_NEAR(tape->sampleValue(), c.tapeOut ? GeneralSoundSource::fullLevel : 0, 30) << "port C " << int(c.portC);
        // The core gets the tape bit as a plain on or off, so it is compared exactly, while the
        // sound levels need a tolerance of 30.
        EXPECT_EQ(core->getTapeOut(), c.tapeOut);
    }
}

} // namespace
