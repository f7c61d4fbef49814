/*
 * Turns key presses into the levels that a scan of the matrix reads. setKeyState finds the key in
 * the chosen table and records it in both columnBits and rowBits, which must agree; the mask
 * setters note which lines are driven, and getColumnData or getRowData merges the held keys on
 * those lines at the time of reading. The NR key stays outside the matrix, so no mask affects it.
 */
#include "machines/spec/SpecKeyboard.h"

#include "core/PropertyParsers.h"

namespace {
using KeyTable = MachineKey[SpecKeyboard::rowCount][SpecKeyboard::columnCount];

// Indexed by the Matrix enumeration, for parsing and for reading back, so the order must match it.
const char* const matrixWords[] = {"original", "ramfos"};

// Row by row, columns 0-11.
constexpr KeyTable specOriginalKeyMatrix = {
    {MK_CR, MK_K65, MK_RIGHT, MK_CTRL, MK_LEFT, MK_SPACE, MK_ESC, MK_TAB, MK_DOWN, MK_UP, MK_K66, MK_RUSLAT},
    {MK_BACKSPACE, MK_SLASH, MK_COMMA, MK_AT, MK_B, MK_X, MK_T, MK_I, MK_M, MK_S, MK_CARET, MK_Q},
    {MK_PERIOD, MK_BACKSLASH, MK_V, MK_D, MK_L, MK_O, MK_R, MK_P, MK_A, MK_W, MK_Y, MK_F},
    {MK_COLON, MK_H, MK_Z, MK_RBRACKET, MK_LBRACKET, MK_G, MK_N, MK_E, MK_K, MK_U, MK_C, MK_J},
    {MK_MINUS, MK_0, MK_9, MK_8, MK_7, MK_6, MK_5, MK_4, MK_3, MK_2, MK_1, MK_SEMICOLON},
    {MK_K67, MK_K73, MK_K72, MK_K71, MK_K70, MK_K69, MK_K68, MK_F5, MK_F4, MK_F3, MK_F2, MK_F1},
};

// RAMFOS moves Tab, Esc and the function keys; it has no Ctrl.
constexpr KeyTable specRamfosKeyMatrix = {
    {MK_CR, MK_K65, MK_RIGHT, MK_TAB, MK_LEFT, MK_SPACE, MK_NONE, MK_NONE, MK_DOWN, MK_UP, MK_K66, MK_RUSLAT},
    {MK_BACKSPACE, MK_SLASH, MK_COMMA, MK_AT, MK_B, MK_X, MK_T, MK_I, MK_M, MK_S, MK_CARET, MK_Q},
    {MK_PERIOD, MK_BACKSLASH, MK_V, MK_D, MK_L, MK_O, MK_R, MK_P, MK_A, MK_W, MK_Y, MK_F},
    {MK_COLON, MK_H, MK_Z, MK_RBRACKET, MK_LBRACKET, MK_G, MK_N, MK_E, MK_K, MK_U, MK_C, MK_J},
    {MK_MINUS, MK_0, MK_9, MK_8, MK_7, MK_6, MK_5, MK_4, MK_3, MK_2, MK_1, MK_SEMICOLON},
    {MK_K67, MK_K71, MK_K70, MK_K69, MK_K68, MK_F5, MK_F4, MK_F3, MK_F2, MK_F1, MK_K72, MK_ESC},
};
} // namespace

SpecKeyboard::SpecKeyboard()
{
    releaseKeysOnReset = true;
}

bool SpecKeyboard::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "matrix") {
        int matrix = parseEnum(values[0], matrixWords);
        if (matrix < 0)
            return false;
        ramfosMatrix = matrix == MATRIX_RAMFOS;
        return true;
    }
    return false;
}

std::string SpecKeyboard::getPropertyValue(const std::string& propertyName)
{
    if (propertyName == "matrix")
        return matrixWords[ramfosMatrix ? MATRIX_RAMFOS : MATRIX_ORIGINAL];
    return EmuObject::getPropertyValue(propertyName);
}

void SpecKeyboard::clearKeys()
{
    for (uint8_t& bits : columnBits)
        bits = 0;
    for (uint16_t& bits : rowBits)
        bits = 0;
    nrPressed = false;
}

void SpecKeyboard::setKeyState(MachineKey key, bool pressed)
{
    // The RAMFOS table holds MK_NONE in its empty places, so the search below would otherwise find
    // one.
    if (key == MK_NONE)
        return;
    const KeyTable& keys = ramfosMatrix ? specRamfosKeyMatrix : specOriginalKeyMatrix;
    for (int r = 0; r < rowCount; ++r)
        for (int c = 0; c < columnCount; ++c)
            if (keys[r][c] == key) {
                if (pressed) {
                    // MK_A sits at row 2, column 8: columnBits[8] gains 04 and rowBits[2] gains
                    // 100 (hexadecimal).
                    columnBits[c] = static_cast<uint8_t>(columnBits[c] | 1 << r);
                    rowBits[r] = static_cast<uint16_t>(rowBits[r] | 1 << c);
                } else {
                    columnBits[c] = static_cast<uint8_t>(columnBits[c] & ~(1 << r));
                    rowBits[r] = static_cast<uint16_t>(rowBits[r] & ~(1 << c));
                }
                return;
            }
    // Reached by keys that are nowhere in the table; those other than Shift are ignored.
    if (key == MK_SHIFT)
        nrPressed = pressed;
}

uint8_t SpecKeyboard::getColumnData() const
{
    // With column 8 driven and MK_A alone held, the result is ~04 = FB. Bits 6 and 7 have no row
    // and read 1; with no column driven the result is FF.
    uint8_t held = 0;
    for (int c = 0; c < columnCount; ++c)
        if (columnMask & 1 << c)
            held |= columnBits[c];
    return static_cast<uint8_t>(~held);
}

uint16_t SpecKeyboard::getRowData() const
{
    // The same in the other direction: row 2 driven and MK_A alone held give FEFF, and bits 12-15
    // read 1.
    uint16_t held = 0;
    for (int r = 0; r < rowCount; ++r)
        if (rowMask & 1 << r)
            held |= rowBits[r];
    return static_cast<uint16_t>(~held);
}
