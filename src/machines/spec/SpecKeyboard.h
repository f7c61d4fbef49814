#pragma once
// The Specialist's keyboard: 12 columns by 6 rows, plus the NR key on a line
// of its own. The 8255 scans it either way: columns driven and rows read, or
// rows driven and columns read, so the matrix is kept in both views (a held
// key is bit r of columnBits[c] and bit c of rowBits[r]). Drive masks and
// data are active low, as on the port lines.
//
// "matrix": "original" (the Specialist) or "ramfos" (the Specialist-MX's
// RAMFOS, with Tab, Esc and the function keys placed otherwise). A key listed
// twice acts at its first place, row by row; Shift is the NR key.
#include <cstdint>

#include "devices/Keyboard.h"

class SpecKeyboard : public Keyboard {
public:
    static constexpr int columnCount = 12;
    static constexpr int rowCount = 6;
    static constexpr uint16_t allColumns = (1 << columnCount) - 1;
    static constexpr uint8_t allRows = (1 << rowCount) - 1;

    enum Matrix { MATRIX_ORIGINAL = 0, MATRIX_RAMFOS = 1 };

    SpecKeyboard();

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    std::string getPropertyValue(const std::string& propertyName) override;

    void clearKeys() override;
    void setKeyState(MachineKey key, bool pressed) override;

    // A 0 bit drives its column (bits 0-11) or row (bits 0-5).
    void setColumnMask(uint16_t value) { columnMask = static_cast<uint16_t>(~value & allColumns); }
    void setRowMask(uint8_t value) { rowMask = static_cast<uint8_t>(~value & allRows); }
    // A 0 bit: a held key in a driven column (bit = row) or row (bit = column).
    uint8_t getColumnData() const;
    uint16_t getRowData() const;
    bool isNrKeyPressed() const { return nrPressed; }

private:
    bool ramfosMatrix = false;
    uint8_t columnBits[columnCount] = {}; // bit r: the key of row r is held
    uint16_t rowBits[rowCount] = {};      // bit c: the key of column c is held
    uint16_t columnMask = 0;              // driven columns
    uint8_t rowMask = 0;                  // driven rows
    bool nrPressed = false;
};
