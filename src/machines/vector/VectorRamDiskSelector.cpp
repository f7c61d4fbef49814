/*
 * Turns a written byte into one setRamDiskMode call on the borrowed address space; the address
 * plays no part.
 */
#include "machines/vector/VectorRamDiskSelector.h"

#include "core/PropertyParsers.h"
#include "machines/vector/VectorAddrSpace.h"

bool VectorRamDiskSelector::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (AddressableDevice::setProperty(propertyName, values))
        return true;
    if (propertyName == "addrSpace")
        return borrowObject(values[0], addrSpace);
    return false;
}

void VectorRamDiskSelector::writeByte(int addr, uint8_t value)
{
    (void)addr;
    if (!addrSpace)
        return;
    // Bit 0 stands for 8000, bits 1 and 2 for A000-DFFF, bit 3 for E000: a value of 0xA0 gives
    // 0xE.
    int windows = 0;
    if (value & window8000Bit)
        windows |= 0x1;
    if (value & windowsA000C000Bit)
        windows |= 0x6;
    if (value & windowE000Bit)
        windows |= 0x8;
    addrSpace->setRamDiskMode(windows, (value & stackModeBit) != 0, value & 3, (value >> 2) & 3);
}
