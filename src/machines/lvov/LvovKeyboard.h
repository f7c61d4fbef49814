#pragma once
// The Lvov keyboard: a main matrix of 8 rows by 8 columns and an extra one of
// 4 by 4 (function keys, cursor keys), both scanned through the keyboard
// 8255. A row is selected by a 0 bit in its select line; a held key of a
// selected row pulls its column low. Keys are found in the main matrix first,
// then in the extra one.
#include <cstdint>

#include "devices/Keyboard.h"

class LvovKeyboard : public Keyboard {
public:
    static constexpr int mainRowCount = 8;
    static constexpr int mainColumnCount = 8;
    static constexpr int extraRowCount = 4;
    static constexpr int extraColumnCount = 4;

    // Indexed row * 8 + column.
    static const MachineKey lvovKeyMatrix[mainRowCount * mainColumnCount];
    // Indexed row * 4 + column.
    static const MachineKey lvovExtraKeyMatrix[extraRowCount * extraColumnCount];

    LvovKeyboard();

    void clearKeys() override;
    void setKeyState(MachineKey key, bool pressed) override;

    // The port side. A set bit of a mask selects that row.
    void setMainMask(uint8_t mask) { mainMask = mask; }
    void setExtraMask(uint8_t mask) { extraMask = mask & 0x0F; }
    // The columns of the held keys in the selected rows, a set bit each.
    uint8_t mainColumns() const;
    uint8_t extraColumns() const;

private:
    uint8_t mainRows[mainRowCount] = {};   // bit c: the key at column c is held
    uint8_t extraRows[extraRowCount] = {};
    uint8_t mainMask = 0;                  // bit r: main row r is selected
    uint8_t extraMask = 0;                 // bits 3-0: extra rows selected
};
