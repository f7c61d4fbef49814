/*
 * Decodes port writes into the renderer's mode, memory bank and blanking, after handing each value
 * to the base circuit. Port A carries both mode and bank, so one write sets the two together.
 */
#include "machines/pk8000/Pk8000Ppi8255Circuit2.h"

#include "core/PropertyParsers.h"
#include "machines/pk8000/Pk8000Renderer.h"

bool Pk8000Ppi8255Circuit2::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "crtRenderer")
        return borrowObject(values[0], crtRenderer);
    return false;
}

int Pk8000Ppi8255Circuit2::modeOf(uint8_t portA)
{
    switch (portA & modeBits) {
    case graphicsBit | wideTextBit:
        return 3;
    case graphicsBit:
        return 2;
    case wideTextBit:
        return 0;
    default:
        return 1;
    }
}

void Pk8000Ppi8255Circuit2::setPortA(uint8_t value)
{
    Ppi8255Circuit::setPortA(value);
    if (!crtRenderer)
        return;
    // A write of 90 hex gives mode 2 (bits 5-4 are 01) and bank 2 (bits 7-6 are 10).
    crtRenderer->setMode(modeOf(value));
    crtRenderer->setScreenBank((value >> bankShift) & 3);
}

void Pk8000Ppi8255Circuit2::setPortC(uint8_t value)
{
    Ppi8255Circuit::setPortC(value);
    if (crtRenderer)
        crtRenderer->setBlanking((value & pictureOnBit) == 0);
}
