/*
 * Decodes the two low address bits of a write and passes bit 0 of the value to the controller as
 * head or drive.
 */
#include "machines/spec/SpecMxFddControlRegisters.h"

#include "devices/Fdc1793.h"

namespace {
constexpr int sideRegister = 2;
constexpr int driveRegister = 3;
} // namespace

void SpecMxFddControlRegisters::control(Fdc1793& fdc, int addr, uint8_t value)
{
    switch (addr & 3) {
    case sideRegister:
        fdc.setHead(value & 1);
        break;
    case driveRegister:
        fdc.setDrive(value & 1);
        break;
    default:
        break;
    }
}
