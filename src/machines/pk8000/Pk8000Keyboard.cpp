/*
 * Keeps which matrix keys are held, one byte per row, together with a separate joystick byte.
 * setKeyState feeds both from one key event, while setRow picks the row that getRowData then
 * returns inverted. Holding MK_A, for instance, sets bit 6 of rows[2]; alone in its row that gives
 * 40 hex, which reads back as BF.
 */
#include "machines/pk8000/Pk8000Keyboard.h"

#include "core/Platform.h"
#include "devices/KbdLayout.h"

namespace {

// Row by row, bit 0 first. Space sits in two places; the first one is pressed.
constexpr MachineKey pk8000KeyMatrix[Pk8000Keyboard::rowCount][Pk8000Keyboard::columnCount] = {
    {MK_0, MK_1, MK_2, MK_3, MK_4, MK_5, MK_6, MK_7},
    {MK_8, MK_9, MK_COMMA, MK_MINUS, MK_PERIOD, MK_COLON, MK_SEMICOLON, MK_SLASH},
    {MK_LBRACKET, MK_BACKSLASH, MK_RBRACKET, MK_CARET, MK_K75, MK_AT, MK_A, MK_B},
    {MK_C, MK_D, MK_E, MK_F, MK_G, MK_H, MK_I, MK_J},
    {MK_K, MK_L, MK_M, MK_N, MK_O, MK_P, MK_Q, MK_R},
    {MK_S, MK_T, MK_U, MK_V, MK_W, MK_X, MK_Y, MK_Z},
    {MK_SHIFT, MK_CTRL, MK_K76, MK_RUSLAT, MK_K77, MK_F1, MK_F2, MK_F3},
    {MK_F4, MK_F5, MK_ESC, MK_TAB, MK_K78, MK_BACKSPACE, MK_K79, MK_CR},
    {MK_SPACE, MK_K67, MK_K80, MK_K81, MK_LEFT, MK_UP, MK_DOWN, MK_RIGHT},
    {MK_K82, MK_K83, MK_K87, MK_K66, MK_K84, MK_K86, MK_K85, MK_SPACE},
};

// Joystick bits 0-5, from the keypad or from the keys that double as it.
constexpr MachineKey keypadJoystick[Pk8000Keyboard::joystickBits] = {
    MK_JOY_UP, MK_JOY_DOWN, MK_JOY_LEFT, MK_JOY_RIGHT, MK_JOY_FIRE1, MK_JOY_FIRE2,
};
constexpr MachineKey keysJoystick[Pk8000Keyboard::joystickBits] = {
    MK_UP, MK_DOWN, MK_LEFT, MK_RIGHT, MK_SPACE, MK_CR,
};

void setBit(uint8_t& byte, int bit, bool on)
{
    if (on)
        byte = static_cast<uint8_t>(byte | 1u << bit);
    else
        byte = static_cast<uint8_t>(byte & ~(1u << bit));
}

} // namespace

Pk8000Keyboard::Pk8000Keyboard()
{
    releaseKeysOnReset = true;
}

void Pk8000Keyboard::clearKeys()
{
    for (uint8_t& row : rows)
        row = 0;
    selectedRow = 0;
    joystick = 0;
}

// Asked anew at each key event, so a changed layout option counts from the next one; without a
// platform or layout the answer is no, and the ordinary keys drive the joystick.
bool Pk8000Keyboard::numpadJoystick() const
{
    KbdLayout* layout = platform ? platform->getKbdLayout() : nullptr;
    return layout && layout->isNumpadJoystick();
}

void Pk8000Keyboard::setJoystickBit(MachineKey key, bool pressed)
{
    const MachineKey* keys = numpadJoystick() ? keypadJoystick : keysJoystick;
    for (int bit = 0; bit < joystickBits; ++bit)
        if (keys[bit] == key)
            setBit(joystick, bit, pressed);
}

void Pk8000Keyboard::setKeyState(MachineKey key, bool pressed)
{
    if (key == MK_NONE)
        return;
    // Comes before the matrix search, which returns at its first match, so a cursor key can change
    // both its joystick bit and its row. The MK_JOY keys are not in the matrix and change no row.
    setJoystickBit(key, pressed);
    for (int row = 0; row < rowCount; ++row)
        for (int bit = 0; bit < columnCount; ++bit)
            if (pk8000KeyMatrix[row][bit] == key) {
                setBit(rows[row], bit, pressed);
                return;
            }
}
