/*
 * Turns bus accesses into card traffic: the wiring decides whether a write moves a whole byte, one
 * bit or the SPI lines, and the shifter keeps the answer that reads return. The card is borrowed
 * and may be absent, so both access methods check for it first.
 */
#include "devices/SdAdapter.h"

#include "core/PropertyParsers.h"

void SdAdapter::reset()
{
    shifter.reset();
}

bool SdAdapter::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "type")
        return parseSdAdapterType(values[0], type);
    if (propertyName == "sdCard")
        return borrowObject(values[0], sdCard);
    return false;
}

std::string SdAdapter::getPropertyValue(const std::string& propertyName)
{
    if (propertyName == "type")
        return sdAdapterTypeNames[type];
    return EmuObject::getPropertyValue(propertyName);
}

void SdAdapter::writeByte(int addr, uint8_t value)
{
    if (!sdCard)
        return;
    switch (type) {
    case SD_ADAPTER_VELBOK:
        if (addr == dataAddress)
            shifter.exchange(*sdCard, value);
        else
            sdCard->setSelected((value & velbokSelect) != 0);
        break;
    case SD_ADAPTER_MSX:
        if (addr == dataAddress)
            shifter.shiftIn(*sdCard, (value & msxData) != 0);
        break;
    case SD_ADAPTER_K4ZUL:
        if (addr == dataAddress)
            writeK4zul(value);
        break;
    }
}

uint8_t SdAdapter::readByte(int addr)
{
    if (!sdCard || addr != dataAddress)
        return 0xFF;
    if (type == SD_ADAPTER_K4ZUL)
        return shifter.receivedBit() ? k4zulBitHigh : 0x00;
    return shifter.getReceived();
}

void SdAdapter::writeK4zul(uint8_t value)
{
    // Select is set before the clock edge because the eighth bit calls the card at once. Writing
    // 0x05 and then 0x07 shifts in a 1 with the card selected.
    sdCard->setSelected((value & k4zulSelect) != 0);
    shifter.clock(*sdCard, (value & k4zulClock) != 0, (value & k4zulData) != 0);
}
