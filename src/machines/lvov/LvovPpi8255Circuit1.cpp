/*
 * Passes writes to ports B and C on to the palette, the tape output and the memory map, and builds
 * port C reads from the tape player's level. Both writes go to the base class first, then to
 * whatever borrowed objects have been set by setProperty.
 */
#include "machines/lvov/LvovPpi8255Circuit1.h"

#include "bus/AddrSpaceMapper.h"
#include "core/Emulation.h"
#include "core/Platform.h"
#include "core/PlatformCore.h"
#include "core/PropertyParsers.h"
#include "devices/WavReader.h"
#include "host/GeneralSoundSource.h"
#include "machines/lvov/LvovRenderer.h"

bool LvovPpi8255Circuit1::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "renderer")
        return borrowObject(values[0], renderer);
    if (propertyName == "tapeSoundSource")
        return borrowObject(values[0], tapeSoundSource);
    if (propertyName == "mapper")
        return borrowObject(values[0], mapper);
    return false;
}

uint8_t LvovPpi8255Circuit1::getPortC()
{
    WavReader* reader = theEmulation ? theEmulation->getWavReader() : nullptr;
    // No emulation, no reader and a low level all read as 0.
    return reader && reader->getCurrentLevel() ? tapeInBit : 0x00;
}

void LvovPpi8255Circuit1::setPortB(uint8_t value)
{
    Ppi8255Circuit::setPortB(value);
    if (renderer)
        renderer->setPaletteReg(value & paletteBits);
}

void LvovPpi8255Circuit1::setPortC(uint8_t value)
{
    Ppi8255Circuit::setPortC(value);
    const bool level = (value & tapeOutBit) != 0;
    if (tapeSoundSource)
        tapeSoundSource->setValue(level);
    if (platform && platform->getCore())
        platform->getCore()->setTapeOut(level);
    // Bit 1 alone picks the page: 0x02 gives page 1, 0x01 gives page 0.
    if (mapper)
        mapper->setCurPage((value >> mapperShift) & 1);
}
