#pragma once
// The PK8000 keyboard: 10 rows of 8 keys, a row selected by number (port C of
// the first 8255, bits 3-0) and read back with a 0 bit for each held key
// (port B), and a joystick byte (bits 0-5: up, down, left, right, fire 1,
// fire 2; 1 = pressed) that the input register reads.
//
// The joystick comes from the keypad when the layout's "numpadJoystick" is
// set; otherwise the cursor keys, Space and Return double as the joystick and
// also press their keys.
#include <cstdint>

#include "devices/Keyboard.h"

class Pk8000Keyboard : public Keyboard {
public:
    static constexpr int rowCount = 10;
    static constexpr int columnCount = 8;
    static constexpr int joystickBits = 6;

    Pk8000Keyboard();

    void clearKeys() override;
    void setKeyState(MachineKey key, bool pressed) override;

    // The row number a program selects; one above 9 selects row 0.
    void setRow(int row) { selectedRow = row >= 0 && row < rowCount ? row : 0; }
    int getRow() const { return selectedRow; }
    uint8_t getRowData() const { return static_cast<uint8_t>(~rows[selectedRow]); }
    uint8_t getJoystick() const { return joystick; }

private:
    bool numpadJoystick() const;
    void setJoystickBit(MachineKey key, bool pressed);

    uint8_t rows[rowCount] = {}; // bit b of rows[r]: the key at row r, bit b is held
    int selectedRow = 0;
    uint8_t joystick = 0;
};
