/*
 * Turns key events into the row and modifier bytes that a scanning program reads. setKeyState
 * looks a key up in the tables of the current matrix and keeps its held state as a 1 bit.
 * setScanMask keeps the selected rows, also as 1 bits, and getRowData combines the two and inverts
 * the result to the active-low levels of the port.
 */
#include "machines/rkfamily/RkKeyboard.h"

#include "core/PropertyParsers.h"

namespace {
using KeyTable = MachineKey[RkKeyboard::rowCount][RkKeyboard::columnCount];
using ModifierTable = MachineKey[RkKeyboard::modifierLines];

// The order must match the Matrix enum, since the index found here is stored as matrix and picks
// from keyTables and modifierTables.
const char* const matrixWords[] = {"rk", "partner", "mikrosha", "mikro80"};

// Row = scan line, column = bit of the row data.
constexpr KeyTable rkKeys = {
    {MK_K66, MK_K67, MK_ESC, MK_F1, MK_F2, MK_F3, MK_F4, MK_F5},
    {MK_TAB, MK_K65, MK_CR, MK_BACKSPACE, MK_LEFT, MK_UP, MK_RIGHT, MK_DOWN},
    {MK_0, MK_1, MK_2, MK_3, MK_4, MK_5, MK_6, MK_7},
    {MK_8, MK_9, MK_COLON, MK_SEMICOLON, MK_COMMA, MK_MINUS, MK_PERIOD, MK_SLASH},
    {MK_AT, MK_A, MK_B, MK_C, MK_D, MK_E, MK_F, MK_G},
    {MK_H, MK_I, MK_J, MK_K, MK_L, MK_M, MK_N, MK_O},
    {MK_P, MK_Q, MK_R, MK_S, MK_T, MK_U, MK_V, MK_W},
    {MK_X, MK_Y, MK_Z, MK_LBRACKET, MK_BACKSLASH, MK_RBRACKET, MK_CARET, MK_SPACE},
};

// Columns 2 to 7 hold rows 2 to 7 of the rk table, read downwards, except that Backspace ends
// column 7 in place of Space, which sits at row 0, column 0.
constexpr KeyTable mikroshaKeys = {
    {MK_SPACE, MK_UP, MK_0, MK_8, MK_AT, MK_H, MK_P, MK_X},
    {MK_ESC, MK_DOWN, MK_1, MK_9, MK_A, MK_I, MK_Q, MK_Y},
    {MK_TAB, MK_K66, MK_2, MK_COLON, MK_B, MK_J, MK_R, MK_Z},
    {MK_K65, MK_F1, MK_3, MK_SEMICOLON, MK_C, MK_K, MK_S, MK_LBRACKET},
    {MK_CR, MK_F2, MK_4, MK_COMMA, MK_D, MK_L, MK_T, MK_BACKSLASH},
    {MK_K67, MK_F3, MK_5, MK_MINUS, MK_E, MK_M, MK_U, MK_RBRACKET},
    {MK_LEFT, MK_F4, MK_6, MK_PERIOD, MK_F, MK_N, MK_V, MK_CARET},
    {MK_RIGHT, MK_F5, MK_7, MK_SLASH, MK_G, MK_O, MK_W, MK_BACKSPACE},
};

// Column 7 is MK_NONE in all rows, matching the bit that getRowData forces to 0.
constexpr KeyTable mikro80Keys = {
    {MK_0, MK_1, MK_2, MK_3, MK_4, MK_5, MK_6, MK_NONE},
    {MK_7, MK_8, MK_9, MK_COLON, MK_SEMICOLON, MK_COMMA, MK_MINUS, MK_NONE},
    {MK_PERIOD, MK_SLASH, MK_AT, MK_A, MK_B, MK_C, MK_D, MK_NONE},
    {MK_E, MK_F, MK_G, MK_H, MK_I, MK_J, MK_K, MK_NONE},
    {MK_L, MK_M, MK_N, MK_O, MK_P, MK_Q, MK_R, MK_NONE},
    {MK_S, MK_T, MK_U, MK_V, MK_W, MK_X, MK_Y, MK_NONE},
    {MK_Z, MK_LBRACKET, MK_BACKSLASH, MK_RBRACKET, MK_CARET, MK_BACKSPACE, MK_SPACE, MK_NONE},
    {MK_RIGHT, MK_LEFT, MK_UP, MK_DOWN, MK_CR, MK_K67, MK_K66, MK_NONE},
};

// Line = bit of the modifier byte.
constexpr ModifierTable rkModifiers = {MK_NONE, MK_NONE, MK_NONE, MK_NONE, MK_NONE, MK_SHIFT, MK_CTRL, MK_RUSLAT};
constexpr ModifierTable partnerModifiers = {MK_NONE, MK_NONE, MK_NONE, MK_NONE, MK_RUSLAT, MK_SHIFT, MK_CTRL, MK_NONE};
constexpr ModifierTable mikroshaModifiers = {MK_NONE, MK_NONE, MK_NONE, MK_NONE, MK_NONE, MK_RUSLAT, MK_CTRL, MK_SHIFT};
constexpr ModifierTable mikro80Modifiers = {MK_RUSLAT, MK_CTRL, MK_SHIFT, MK_NONE, MK_NONE, MK_NONE, MK_NONE, MK_NONE};

// Indexed by matrix.
constexpr const KeyTable* keyTables[] = {&rkKeys, &rkKeys, &mikroshaKeys, &mikro80Keys};
constexpr const ModifierTable* modifierTables[] = {&rkModifiers, &partnerModifiers, &mikroshaModifiers,
                                                   &mikro80Modifiers};

constexpr uint8_t mikro80MissingColumn = 0x80;
} // namespace

RkKeyboard::RkKeyboard()
{
    releaseKeysOnReset = true;
}

bool RkKeyboard::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "matrix") {
        int value = parseEnum(values[0], matrixWords);
        if (value < 0)
            return false;
        matrix = value;
        return true;
    }
    return false;
}

void RkKeyboard::clearKeys()
{
    for (uint8_t& row : rows)
        row = 0;
    modifiers = 0;
    // No row stays selected, so the row data shows no held key until the next scan write.
    scanMask = 0;
}

void RkKeyboard::setBit(uint8_t& byte, int bit, bool on)
{
    if (on)
        byte = static_cast<uint8_t>(byte | 1 << bit);
    else
        byte = static_cast<uint8_t>(byte & ~(1 << bit));
}

void RkKeyboard::setKeyState(MachineKey key, bool pressed)
{
    // MK_NONE fills the unused table places, so a lookup would match one of them and set a bit for
    // no real key.
    if (key == MK_NONE)
        return;
    const KeyTable& keys = *keyTables[matrix];
    for (int r = 0; r < rowCount; ++r)
        for (int b = 0; b < columnCount; ++b)
            if (keys[r][b] == key) {
                setBit(rows[r], b, pressed);
                return;
            }
    // Only keys absent from the matrix get here; one found in neither table is ignored.
    const ModifierTable& mods = *modifierTables[matrix];
    for (int line = 0; line < modifierLines; ++line)
        if (mods[line] == key) {
            setBit(modifiers, line, pressed);
            return;
        }
}

uint8_t RkKeyboard::getRowData() const
{
    uint8_t held = 0;
    // Several selected rows are merged, so a column reads as held if its key is held in any of
    // them.
    for (int r = 0; r < rowCount; ++r)
        if (scanMask & 1 << r)
            held |= rows[r];
    // In the rk matrix CR is row 1, bit 2: scan byte 0xFD makes scanMask 0x02, held becomes 0x04
    // and the data 0xFB.
    auto data = static_cast<uint8_t>(~held);
    if (matrix == MATRIX_MIKRO80)
        data &= static_cast<uint8_t>(~mikro80MissingColumn);
    return data;
}
