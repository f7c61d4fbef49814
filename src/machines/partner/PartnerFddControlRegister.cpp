/*
 * Splits the written byte into drive and head: 0x88 gives drive 1, head 1.
 */
#include "machines/partner/PartnerFddControlRegister.h"

#include "devices/Fdc1793.h"

void PartnerFddControlRegister::control(Fdc1793& fdc, int, uint8_t value)
{
    fdc.setDrive((value & driveBBit) ? 1 : 0);
    fdc.setHead((value & sideBit) ? 1 : 0);
}
