#pragma once
// The keyboard matrix of the RK-86 and the machines that copied it (Partner,
// Mikrosha, Mikro-80): 8 rows of 8 keys, scanned by writing a byte with a 0
// in each selected row's bit and reading the row data back (a held key pulls
// its bit low), plus 8 modifier lines (Shift, Ctrl, Rus/Lat) read apart.
// Four wirings ("matrix"): the rk table serves "rk" and "partner", which
// differ only in where Rus/Lat sits; "mikrosha" and "mikro80" have their own.
// The Mikro-80 has only 7 columns: its bit 7 always reads 0.
#include <cstdint>

#include "devices/Keyboard.h"

class RkKeyboard : public Keyboard {
public:
    enum Matrix { MATRIX_RK = 0, MATRIX_PARTNER = 1, MATRIX_MIKROSHA = 2, MATRIX_MIKRO80 = 3 };
    static constexpr int rowCount = 8;
    static constexpr int columnCount = 8;
    static constexpr int modifierLines = 8;

    RkKeyboard();

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

    void clearKeys() override;
    void setKeyState(MachineKey key, bool pressed) override;

    // The port side: the written scan byte selects rows by 0 bits.
    void setScanMask(uint8_t value) { scanMask = static_cast<uint8_t>(~value); }
    uint8_t getRowData() const;
    uint8_t getModifiers() const { return static_cast<uint8_t>(~modifiers); }

    int getMatrix() const { return matrix; }

private:
    static void setBit(uint8_t& byte, int bit, bool on);

    int matrix = MATRIX_RK;
    uint8_t rows[rowCount] = {}; // bit b of rows[r]: the key at row r, bit b is held
    uint8_t modifiers = 0;       // bit b: the modifier on line b is held
    uint8_t scanMask = 0;        // bit r: row r is selected
};
