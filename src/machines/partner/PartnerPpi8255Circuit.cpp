/*
 * Adds the Partner's port C to the RK-86 circuit: reads merge the keyboard's modifier lines with
 * the tape level, and writes go through the base circuit before bit 1 reaches the core's beeper.
 */
#include "machines/partner/PartnerPpi8255Circuit.h"

#include "core/PropertyParsers.h"
#include "devices/TapeLines.h"
#include "machines/partner/PartnerCore.h"
#include "machines/rkfamily/RkKeyboard.h"

bool PartnerPpi8255Circuit::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (RkPpi8255Circuit::setProperty(propertyName, values))
        return true;
    if (propertyName == "core") {
        return borrowObject(values[0], core);
    }
    return false;
}

uint8_t PartnerPpi8255Circuit::getPortC()
{
    // With no keyboard 0xFF stands for all modifiers released, since a held one reads 0.
    uint8_t modifiers = rkKeyboard ? rkKeyboard->getModifiers() : 0xFF;
    uint8_t value = modifiers & modifierBits;
    if (tapeInputLevel())
        value |= partnerTapeInBit;
    return value;
}

void PartnerPpi8255Circuit::setPortC(uint8_t value)
{
    RkPpi8255Circuit::setPortC(value);
    if (core)
        core->setBeep((value & beepBit) != 0);
}
