/*
 * Passes what the program writes to ports A and C on to the memory mappers, keyboard and sound
 * sources, and answers port B from the keyboard. The row chosen through port C decides what a
 * later port B read returns, so a scan has to write C first. The base circuit gets each written
 * value before the wiring acts on it.
 */
#include "machines/pk8000/Pk8000Ppi8255Circuit1.h"

#include "bus/AddrSpaceMapper.h"
#include "core/PropertyParsers.h"
#include "devices/TapeLines.h"
#include "host/GeneralSoundSource.h"
#include "machines/pk8000/Pk8000Keyboard.h"

namespace {
constexpr uint8_t noKeysHeld = 0xFF;
constexpr int bitsPerWindow = 2;
constexpr uint8_t pageBits = 0x03;
} // namespace

bool Pk8000Ppi8255Circuit1::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "bank") {
        // A window the machine does not have is accepted and ignored.
        AddrSpaceMapper* mapper = nullptr;
        int index = 0;
        // Negative numbers fail here, while 4 and above parse and are then dropped by setBank.
        if (!parseIntInRange(values[0], 0, INT32_MAX, index) || !borrowObject(values[1], mapper))
            return false;
        setBank(index, mapper);
        return true;
    }
    if (propertyName == "keyboard")
        return borrowObject(values[0], keyboard);
    if (propertyName == "tapeSoundSource")
        return borrowObject(values[0], tapeSoundSource);
    if (propertyName == "beepSoundSource")
        return borrowObject(values[0], beepSoundSource);
    return false;
}

void Pk8000Ppi8255Circuit1::setBank(int index, AddrSpaceMapper* mapper)
{
    if (index >= 0 && index < windowCount)
        bankMappers[index] = mapper;
}

uint8_t Pk8000Ppi8255Circuit1::getPortB()
{
    return keyboard ? keyboard->getRowData() : noKeysHeld;
}

void Pk8000Ppi8255Circuit1::setPortA(uint8_t value)
{
    Ppi8255Circuit::setPortA(value);
    // For value E4 hex (11 10 01 00) windows 0 to 3 get pages 0, 1, 2 and 3.
    for (int window = 0; window < windowCount; ++window)
        if (bankMappers[window])
            bankMappers[window]->setCurPage((value >> (bitsPerWindow * window)) & pageBits);
}

void Pk8000Ppi8255Circuit1::setPortC(uint8_t value)
{
    Ppi8255Circuit::setPortC(value);
    if (keyboard)
        keyboard->setRow(value & rowBits);
    if (beepSoundSource)
        beepSoundSource->setValue((value & beeperBit) != 0);
    // Not guarded like the beeper: setTapeOutput is called with the level even when
    // tapeSoundSource is null.
    setTapeOutput(platform, tapeSoundSource, (value & tapeOutBit) != 0);
}
