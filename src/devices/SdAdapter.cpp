#include "devices/SdAdapter.h"

#include "core/PropertyParsers.h"

void SdAdapter::reset()
{
    received = SdCard::idle;
    shiftReg = 0;
    bitCount = 0;
    clockLevel = false;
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
            received = sdCard->transfer(value);
        else
            sdCard->setSelected((value & velbokSelect) != 0);
        break;
    case SD_ADAPTER_MSX:
        if (addr == dataAddress)
            shiftIn((value & msxData) != 0);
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
        return received & (0x80 >> bitCount) ? k4zulBitHigh : 0x00;
    return received;
}

void SdAdapter::writeK4zul(uint8_t value)
{
    sdCard->setSelected((value & k4zulSelect) != 0);
    bool clock = (value & k4zulClock) != 0;
    if (clock && !clockLevel)
        shiftIn((value & k4zulData) != 0);
    clockLevel = clock;
}

void SdAdapter::shiftIn(bool bit)
{
    shiftReg = static_cast<uint8_t>(shiftReg << 1 | (bit ? 1 : 0));
    if (++bitCount == 8) {
        received = sdCard->transfer(shiftReg);
        bitCount = 0;
    }
}
