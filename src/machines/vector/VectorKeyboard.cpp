/*
 * Keeps the held keys as bits and answers the port reads from them. setKeyState sets or clears a
 * key's bit in the matrix or among the modifiers, and getRowData merges the rows that setRowSelect
 * picked. Inside, 1 means held or driven; the inversion to the port's 0 is done only where a port
 * byte enters or leaves.
 */
#include "machines/vector/VectorKeyboard.h"

namespace {

// clang-format off
constexpr MachineKey vectorKeyMatrix[VectorKeyboard::rowCount * 8] = {
    MK_TAB, MK_K65, MK_CR,    MK_BACKSPACE, MK_LEFT,      MK_UP,        MK_RIGHT,  MK_DOWN,
    MK_K66, MK_K67, MK_ESC,   MK_F1,        MK_F2,        MK_F3,        MK_F4,     MK_F5,
    MK_0,   MK_1,   MK_2,     MK_3,         MK_4,         MK_5,         MK_6,      MK_7,
    MK_8,   MK_9,   MK_COLON, MK_SEMICOLON, MK_COMMA,     MK_MINUS,     MK_PERIOD, MK_SLASH,
    MK_AT,  MK_A,   MK_B,     MK_C,         MK_D,         MK_E,         MK_F,      MK_G,
    MK_H,   MK_I,   MK_J,     MK_K,         MK_L,         MK_M,         MK_N,      MK_O,
    MK_P,   MK_Q,   MK_R,     MK_S,         MK_T,         MK_U,         MK_V,      MK_W,
    MK_X,   MK_Y,   MK_Z,     MK_LBRACKET,  MK_BACKSLASH, MK_RBRACKET,  MK_CARET,  MK_SPACE,
};

constexpr MachineKey modifierKeys[VectorKeyboard::modifierCount] = {
    MK_NONE, MK_NONE, MK_NONE, MK_NONE, MK_NONE, MK_SHIFT, MK_CTRL, MK_RUSLAT,
};
// clang-format on

void setBit(uint8_t& byte, int bit, bool on)
{
    if (on)
        byte = static_cast<uint8_t>(byte | (1 << bit));
    else
        byte = static_cast<uint8_t>(byte & ~(1 << bit));
}

} // namespace

VectorKeyboard::VectorKeyboard()
{
    releaseKeysOnReset = true;
}

void VectorKeyboard::clearKeys()
{
    for (uint8_t& row : rows)
        row = 0;
    modifiers = 0;
    // With no row driven, getRowData gives FF until port A is written again.
    rowSelect = 0;
}

void VectorKeyboard::setKeyState(MachineKey key, bool pressed)
{
    // MK_NONE fills entries 0-4 of modifierKeys, so letting it through would mark those lines as
    // held.
    if (key == MK_NONE)
        return;
    // The index gives the place: MK_A is entry 33, so row 4, bit 1.
    for (int i = 0; i < rowCount * 8; ++i) {
        if (vectorKeyMatrix[i] == key) {
            setBit(rows[i / 8], i % 8, pressed);
            return;
        }
    }
    for (int line = 0; line < modifierCount; ++line)
        if (modifierKeys[line] == key)
            setBit(modifiers, line, pressed);
}

uint8_t VectorKeyboard::getRowData() const
{
    // Driven rows are merged by OR: port A = FA drives rows 0 and 2, and a key held in either
    // pulls its bit to 0.
    uint8_t held = 0;
    for (int row = 0; row < rowCount; ++row)
        if (rowSelect & (1 << row))
            held |= rows[row];
    return static_cast<uint8_t>(~held);
}
