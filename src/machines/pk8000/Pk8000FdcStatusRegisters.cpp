/*
 * Answers reads with one of four bytes stored by the program, chosen by the controller's current
 * lines.
 */
#include "machines/pk8000/Pk8000FdcStatusRegisters.h"

#include "core/PropertyParsers.h"
#include "devices/Fdc1793.h"

bool Pk8000FdcStatusRegisters::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "fdc")
        return borrowObject(values[0], fdc);
    return false;
}

uint8_t Pk8000FdcStatusRegisters::readByte(int)
{
    const int busy = fdc && fdc->isBusy() ? 1 : 0;
    const int irq = fdc && fdc->isIrq() ? 1 : 0;
    // Busy without a request picks byte 2, a request while idle byte 1.
    return status[2 * busy + irq];
}
