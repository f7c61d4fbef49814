/*
 * Keeps which keys are held as one byte of column bits per matrix row, and answers row scans from
 * those bytes. setKeyState finds a key's place in the tables and changes its bit; mainColumns and
 * extraColumns merge the rows picked by the masks last set from the port side. Held and selected
 * are set bits here, so the inversion to the port's active-low lines is left to the caller.
 */
#include "machines/lvov/LvovKeyboard.h"

// clang-format off
const MachineKey LvovKeyboard::lvovKeyMatrix[mainRowCount * mainColumnCount] = {
    // column 0     1            2            3             4          5             6          7
    MK_6,         MK_7,        MK_8,        MK_K96,       MK_TAB,    MK_MINUS,     MK_0,      MK_9,     // row 0
    MK_G,         MK_LBRACKET, MK_RBRACKET, MK_CR,        MK_K65,    MK_COLON,     MK_H,      MK_Z,     // row 1
    MK_R,         MK_O,        MK_L,        MK_BACKSPACE, MK_PERIOD, MK_BACKSLASH, MK_V,      MK_D,     // row 2
    MK_SPACE,     MK_B,        MK_AT,       MK_K97,       MK_K75,    MK_K98,       MK_SLASH,  MK_COMMA, // row 3
    MK_K67,       MK_K88,      MK_K89,      MK_5,         MK_4,      MK_3,         MK_2,      MK_1,     // row 4
    MK_NONE,      MK_NONE,     MK_J,        MK_N,         MK_E,      MK_K,         MK_U,      MK_C,     // row 5
    MK_SEMICOLON, MK_K99,      MK_CTRL,     MK_P,         MK_A,      MK_W,         MK_Y,      MK_F,     // row 6
    MK_SHIFT,     MK_Q,        MK_CARET,    MK_X,         MK_T,      MK_I,         MK_M,      MK_S,     // row 7
};

const MachineKey LvovKeyboard::lvovExtraKeyMatrix[extraRowCount * extraColumnCount] = {
    // column 0  1       2        3
    MK_K93,    MK_K92, MK_K91,  MK_K90,  // row 0
    MK_K94,    MK_K95, MK_F1,   MK_F2,   // row 1
    MK_K66,    MK_F5,  MK_F4,   MK_F3,   // row 2
    MK_RIGHT,  MK_UP,  MK_LEFT, MK_DOWN, // row 3
};
// clang-format on

namespace {

void setBit(uint8_t& byte, int bit, bool on)
{
    if (on)
        byte = static_cast<uint8_t>(byte | 1 << bit);
    else
        byte = static_cast<uint8_t>(byte & ~(1 << bit));
}

// The columns of the keys held in the rows whose mask bit is set.
template <size_t N>
uint8_t heldColumns(const uint8_t (&rows)[N], uint8_t mask)
{
    // Rows are ORed together, so a mask of 0x05 gives the held keys of rows 0 and 2 without
    // telling which row each is in; a zero mask gives 0.
    uint8_t columns = 0;
    for (size_t r = 0; r < N; ++r)
        if (mask & 1 << r)
            columns |= rows[r];
    return columns;
}

} // namespace

LvovKeyboard::LvovKeyboard()
{
    releaseKeysOnReset = true;
}

void LvovKeyboard::clearKeys()
{
    for (uint8_t& row : mainRows)
        row = 0;
    for (uint8_t& row : extraRows)
        row = 0;
    // With the masks cleared too, scans read no held columns until a row is selected again.
    mainMask = 0;
    extraMask = 0;
}

void LvovKeyboard::setKeyState(MachineKey key, bool pressed)
{
    if (key == MK_NONE)
        return;
    for (int i = 0; i < mainRowCount * mainColumnCount; ++i) {
        if (lvovKeyMatrix[i] == key) {
            // MK_D is entry 23, so it changes bit 7 (23 % 8) of row 2 (23 / 8).
            setBit(mainRows[i / mainColumnCount], i % mainColumnCount, pressed);
            return;
        }
    }
    // A key found in neither table falls through both loops and changes nothing.
    for (int i = 0; i < extraRowCount * extraColumnCount; ++i) {
        if (lvovExtraKeyMatrix[i] == key) {
            setBit(extraRows[i / extraColumnCount], i % extraColumnCount, pressed);
            return;
        }
    }
}

uint8_t LvovKeyboard::mainColumns() const
{
    return heldColumns(mainRows, mainMask);
}

uint8_t LvovKeyboard::extraColumns() const
{
    return heldColumns(extraRows, extraMask) & 0x0F;
}
