/*
 * Decodes a control byte into calls on the floppy controller: reset, drive and head.
 */
#include "machines/pk8000/Pk8000FddControlRegister.h"

#include "devices/Fdc1793.h"

void Pk8000FddControlRegister::control(Fdc1793& fdc, int, uint8_t value)
{
    if (value & resetBit)
        fdc.reset();
    fdc.setDrive((value >> driveShift) & 1);
    fdc.setHead((value >> headShift) & 1);
}
