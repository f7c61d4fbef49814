/*
 * Splits the written byte into drive and side: 0x01 gives drive 1, head 1; 0x05 gives drive 1,
 * head 0.
 */
#include "machines/vector/VectorFddControlRegister.h"

#include "devices/Fdc1793.h"

void VectorFddControlRegister::control(Fdc1793& fdc, int, uint8_t value)
{
    fdc.setDrive(value & driveBit);
    fdc.setHead(1 - ((value >> sideShift) & 1));
}
