/*
 * Assembles the ROM disk address from separate port writes, remembering port C's bit 7 so that
 * only its rise latches a page.
 */
#include "machines/apogey/ApogeyRomDisk.h"

ApogeyRomDisk::ApogeyRomDisk(const std::string& fileName) : RkRomDisk(fileName, apogeyImageSize) {}

void ApogeyRomDisk::setPortB(uint8_t value)
{
    diskAddress = (diskAddress & ~0xFF) | value;
}

void ApogeyRomDisk::setPortC(uint8_t value)
{
    const bool bit7 = (value & pageStrobe) != 0;
    const int high = (value & 0x7F) << 8;
    if (bit7 && !prevBit7)
        diskAddress = high | (diskAddress & 0xFF) | (diskAddress & pageMask) << pageShift;
    else
        diskAddress = (diskAddress & ~0x7F00) | high;
    prevBit7 = bit7;
}
