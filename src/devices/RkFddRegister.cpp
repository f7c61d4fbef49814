/*
 * Passes a bus read on to the attached controller, or answers 0 with none.
 */
#include "devices/RkFddRegister.h"

#include "devices/RkFddController.h"

uint8_t RkFddRegister::readByte(int addr)
{
    (void)addr;
    return controller ? controller->readData() : 0;
}
