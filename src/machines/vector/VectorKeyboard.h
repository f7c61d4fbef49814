#pragma once
// The Vector's keyboard: 8 rows of 8 keys, a row driven by a 0 bit of the
// 8255's port A and read back on port B (a held key reads 0), and the three
// modifier keys read apart on port C (bit 5 Shift, 6 Ctrl, 7 Rus/Lat).
//
//   row  bit 0   1      2    3       4      5      6      7
//   0    Tab     ПС     ВК   ЗБ      Left   Up     Right  Down
//   1    Home    Str    АР2  F1      F2     F3     F4     F5
//   2    0       1      2    3       4      5      6      7
//   3    8       9      :    ;       ,      -      .      /
//   4    @       A      B    C       D      E      F      G
//   5    H       I      J    K       L      M      N      O
//   6    P       Q      R    S       T      U      V      W
//   7    X       Y      Z    [       \      ]      ^      Space
#include <cstdint>

#include "devices/Keyboard.h"

class VectorKeyboard : public Keyboard {
public:
    static constexpr int rowCount = 8;
    static constexpr int modifierCount = 8;

    VectorKeyboard();

    void clearKeys() override;
    void setKeyState(MachineKey key, bool pressed) override;

    // The port side: port A's byte drives the rows of its 0 bits.
    void setRowSelect(uint8_t portA) { rowSelect = static_cast<uint8_t>(~portA); }
    uint8_t getRowData() const;
    // Port C's modifier lines, 0 while held; lines without a key read 1.
    uint8_t getModifierLines() const { return static_cast<uint8_t>(~modifiers); }

private:
    uint8_t rows[rowCount] = {}; // bit b of rows[r]: the key at row r, bit b is held
    uint8_t modifiers = 0;       // bit i: modifierKeys[i] is held
    uint8_t rowSelect = 0;       // bit r: row r is driven
};
