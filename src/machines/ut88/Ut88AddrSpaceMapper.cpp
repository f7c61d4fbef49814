/*
 * Splits accesses by the processor's stack signal, asked anew at each one: stack accesses take the
 * base mapper's way, the others go straight to page 0.
 */
#include "machines/ut88/Ut88AddrSpaceMapper.h"

#include "core/PropertyParsers.h"
#include "cpu/Cpu8080Compatible.h"

bool Ut88AddrSpaceMapper::stackAccess() const
{
    return cpu && cpu->isStackAccess();
}

uint8_t Ut88AddrSpaceMapper::readByte(int addr)
{
    if (stackAccess())
        return AddrSpaceMapper::readByte(addr);
    return pages[0] ? pages[0]->readByte(addr) : 0xFF;
}

void Ut88AddrSpaceMapper::writeByte(int addr, uint8_t value)
{
    if (stackAccess())
        AddrSpaceMapper::writeByte(addr, value);
    else if (pages[0])
        pages[0]->writeByte(addr, value);
}

bool Ut88AddrSpaceMapper::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    // The base class is asked first; "cpu" is looked at only when it answers false.
    if (AddrSpaceMapper::setProperty(propertyName, values))
        return true;
    if (propertyName == "cpu")
        return borrowObject(values[0], cpu);
    return false;
}
