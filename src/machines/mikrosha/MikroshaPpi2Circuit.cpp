/*
 * Hands bit 7 of each port B write to the renderer as its font bank, and puts the bank back to the
 * first half on reset. The renderer is borrowed, so both paths test for null.
 */
#include "machines/mikrosha/MikroshaPpi2Circuit.h"

#include "core/PropertyParsers.h"
#include "devices/Crt8275Renderer.h"

bool MikroshaPpi2Circuit::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "crtRenderer") {
        return borrowObject(values[0], crtRenderer);
    }
    return false;
}

void MikroshaPpi2Circuit::reset()
{
    if (crtRenderer)
        crtRenderer->setFontBank(false);
}

void MikroshaPpi2Circuit::setPortB(uint8_t value)
{
    Ppi8255Circuit::setPortB(value);
    if (crtRenderer)
        crtRenderer->setFontBank((value & fontBankBit) != 0);
}
