/*
 * Converts between the keyboard's set-bit masks and the port's active-low lines. A row selection
 * written here stays in the keyboard, and later column reads are answered for it, so a scan writes
 * the rows first and then reads.
 */
#include "machines/lvov/LvovPpi8255Circuit2.h"

#include "core/PropertyParsers.h"
#include "machines/lvov/LvovKeyboard.h"

namespace {
constexpr int extraColumnShift = 4;
}

bool LvovPpi8255Circuit2::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "lvovKeyboard")
        return borrowObject(values[0], keyboard);
    return false;
}

uint8_t LvovPpi8255Circuit2::getPortB()
{
    return static_cast<uint8_t>(~(keyboard ? keyboard->mainColumns() : 0));
}

uint8_t LvovPpi8255Circuit2::getPortC()
{
    // The columns sit in the high half; the low half is the row output.
    const uint8_t columns = keyboard ? keyboard->extraColumns() : 0;
    // With column 0 held, 0x01 becomes 0x0E and reads as 0xE0; no held key reads as 0xF0.
    return static_cast<uint8_t>((~columns & 0x0F) << extraColumnShift);
}

void LvovPpi8255Circuit2::setPortA(uint8_t value)
{
    Ppi8255Circuit::setPortA(value);
    if (keyboard)
        keyboard->setMainMask(static_cast<uint8_t>(~value));
}

void LvovPpi8255Circuit2::setPortC(uint8_t value)
{
    Ppi8255Circuit::setPortC(value);
    if (keyboard)
        keyboard->setExtraMask(static_cast<uint8_t>(~(value & 0x0F)));
}
