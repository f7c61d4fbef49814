/*
 * Joins the 8255's ports to the video, keyboard and tape. Writes go to the base class first and
 * then to the devices; reads of B and C are put together afresh from the keyboard and the tape
 * input. The renderer and the keyboard may be absent: output to them is then skipped, and their
 * input lines read 1.
 */
#include "machines/vector/VectorPpi8255Circuit.h"

#include "core/PropertyParsers.h"
#include "devices/TapeLines.h"
#include "host/GeneralSoundSource.h"
#include "machines/vector/VectorKeyboard.h"
#include "machines/vector/VectorRenderer.h"

bool VectorPpi8255Circuit::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "crtRenderer")
        return borrowObject(values[0], crtRenderer);
    if (propertyName == "keyboard")
        return borrowObject(values[0], keyboard);
    if (propertyName == "tapeSoundSource")
        return borrowObject(values[0], tapeSoundSource);
    return false;
}

// One byte serves two devices, so a program that scans the keyboard also changes the scroll value.
void VectorPpi8255Circuit::setPortA(uint8_t value)
{
    Ppi8255Circuit::setPortA(value);
    if (crtRenderer)
        crtRenderer->setScroll(value);
    if (keyboard)
        keyboard->setRowSelect(value);
}

void VectorPpi8255Circuit::setPortB(uint8_t value)
{
    Ppi8255Circuit::setPortB(value);
    if (!crtRenderer)
        return;
    crtRenderer->setMode512((value & mode512Bit) != 0);
    crtRenderer->setBorderColor(value & borderColorBits);
}

void VectorPpi8255Circuit::setPortC(uint8_t value)
{
    Ppi8255Circuit::setPortC(value);
    setTapeOutput(platform, tapeSoundSource, (value & tapeOutBit) != 0);
}

uint8_t VectorPpi8255Circuit::getPortB()
{
    return keyboard ? keyboard->getRowData() : 0xFF;
}

uint8_t VectorPpi8255Circuit::getPortC()
{
    uint8_t value = keyboard ? keyboard->getModifierLines() : 0xFF;
    // The bit can arrive as 1, as it does in the FF used without a keyboard, so it is cleared
    // first; otherwise a low tape level would read as high.
    value = static_cast<uint8_t>(value & ~tapeInBit);
    if (tapeInputLevel())
        value |= tapeInBit;
    return value;
}
