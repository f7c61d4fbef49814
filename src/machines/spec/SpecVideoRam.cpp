#include "machines/spec/SpecVideoRam.h"

#include <cstring>

SpecVideoRam::SpecVideoRam(int size) : Ram(size), colorBuffer(new uint8_t[getSize()]())
{
}

void SpecVideoRam::writeByte(int addr, uint8_t value)
{
    Ram::writeByte(addr, value);
    // The colour goes where the byte went, after the memory's own mask.
    if (uint8_t* byte = directByte(addr))
        colorBuffer[byte - getBuffer()] = color;
}

void SpecVideoRam::reset()
{
    std::memset(colorBuffer.get(), resetColor, static_cast<size_t>(getSize()));
    color = resetColor;
}
