/*
 * Serves reads and writes through directByte, which masks and bounds the address. Direct pages
 * hold raw pointers into the buffer, so destruction and property changes both announce a new
 * layout.
 */
#include "bus/Ram.h"

#include "bus/AddrSpace.h"

// The member size is declared before data, so it is already clamped when the array is allocated.
Ram::Ram(int size) : size(size < 0 ? 0 : size), data(new uint8_t[this->size]())
{
    supportsTags = true;
}

Ram::~Ram()
{
    AddrSpace::layoutChanged();
}

uint8_t Ram::readByte(int addr)
{
    // Set before the bounds check, so an access outside the array reports the tag too.
    lastAccessTag = tag;
    uint8_t* byte = directByte(addr);
    return byte ? *byte : 0xFF;
}

void Ram::writeByte(int addr, uint8_t value)
{
    lastAccessTag = tag;
    if (uint8_t* byte = directByte(addr))
        *byte = value;
}

bool Ram::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (!AddressableDevice::setProperty(propertyName, values))
        return false;
    // addrMask moves bytes: direct pages built over this memory are stale.
    AddrSpace::layoutChanged();
    return true;
}
