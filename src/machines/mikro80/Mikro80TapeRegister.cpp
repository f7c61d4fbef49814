/*
 * Links bit 0 of a port to the tape and keeps no level of its own: a write goes straight to
 * setTapeOutput, and a read asks tapeInputLevel afresh. The sound source is borrowed through
 * setProperty.
 */
#include "machines/mikro80/Mikro80TapeRegister.h"

#include "core/PropertyParsers.h"
#include "devices/TapeLines.h"
#include "host/GeneralSoundSource.h"

bool Mikro80TapeRegister::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    // Only EmuObject's properties: the port takes no addrMask or tag.
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "tapeSoundSource")
        return borrowObject(values[0], tapeSoundSource);
    return false;
}

void Mikro80TapeRegister::writeByte(int, uint8_t value)
{
    setTapeOutput(platform, tapeSoundSource, (value & tapeBit) != 0);
}

uint8_t Mikro80TapeRegister::readByte(int)
{
    return tapeInputLevel() ? tapeBit : 0;
}
