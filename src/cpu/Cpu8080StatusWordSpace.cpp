/*
 * Forwards every read, whatever its address, to the processor, keeping no copy.
 */
#include "cpu/Cpu8080StatusWordSpace.h"

#include "cpu/Cpu8080.h"

uint8_t Cpu8080StatusWordSpace::readByte(int addr)
{
    return cpu->getStatusWord();
}
