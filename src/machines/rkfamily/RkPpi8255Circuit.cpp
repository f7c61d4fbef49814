/*
 * Joins the 8255's ports to the keyboard and tape. A row selection has to reach port A before port
 * B is read, because the keyboard keeps it and computes the row data from it on each read.
 */
#include "machines/rkfamily/RkPpi8255Circuit.h"

#include "core/PropertyParsers.h"
#include "devices/TapeLines.h"
#include "host/GeneralSoundSource.h"
#include "machines/rkfamily/RkKeyboard.h"

namespace {
constexpr uint8_t noKeysHeld = 0xFF;
}

bool RkPpi8255Circuit::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "rkKeyboard") {
        return borrowObject(values[0], rkKeyboard);
    }
    if (propertyName == "tapeSoundSource") {
        return borrowObject(values[0], tapeSoundSource);
    }
    return false;
}

uint8_t RkPpi8255Circuit::getPortA()
{
    return noKeysHeld;
}

uint8_t RkPpi8255Circuit::getPortB()
{
    return rkKeyboard ? rkKeyboard->getRowData() : noKeysHeld;
}

uint8_t RkPpi8255Circuit::getPortC()
{
    uint8_t value = rkKeyboard ? rkKeyboard->getModifiers() : noKeysHeld;
    // The modifier byte has a level of its own in bit 4, so that is cleared first: with Ctrl held
    // on the rk matrix, 0xBF becomes 0xAF, and a high tape input makes it 0xBF again.
    value = static_cast<uint8_t>(value & ~tapeInBit);
    if (tapeInputLevel())
        value |= tapeInBit;
    return value;
}

void RkPpi8255Circuit::setPortA(uint8_t value)
{
    if (rkKeyboard)
        rkKeyboard->setScanMask(value);
}

void RkPpi8255Circuit::setPortB(uint8_t value)
{
    (void)value; // nothing is wired to port B's outputs
}

void RkPpi8255Circuit::setPortC(uint8_t value)
{
    setTapeOutput(platform, tapeSoundSource, (value & tapeOutBit) != 0);
}
