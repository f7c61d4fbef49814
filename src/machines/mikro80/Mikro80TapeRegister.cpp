#include "machines/mikro80/Mikro80TapeRegister.h"

#include "core/Emulation.h"
#include "core/Platform.h"
#include "core/PlatformCore.h"
#include "core/PropertyParsers.h"
#include "devices/WavReader.h"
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
    bool level = (value & tapeBit) != 0;
    if (tapeSoundSource)
        tapeSoundSource->setValue(level);
    if (platform && platform->getCore())
        platform->getCore()->setTapeOut(level);
}

uint8_t Mikro80TapeRegister::readByte(int)
{
    WavReader* reader = theEmulation->getWavReader();
    return reader && reader->getCurrentLevel() ? tapeBit : 0;
}
