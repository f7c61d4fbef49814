/*
 * Turns port writes on an 8255 into byte exchanges with an SD card and offers the answer on port
 * A. In the velbok wiring port B latches a byte and a strobe on port C sends it; in the k4zul
 * wiring port C carries clock and data bit by bit. Both wirings share one shifter, which port A
 * reads.
 */
#include "devices/PpiSdAdapter.h"

#include "core/PropertyParsers.h"

void PpiSdAdapter::reset()
{
    shifter.reset();
    toSend = 0;
    strobeLevel = false;
}

bool PpiSdAdapter::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "type")
        return parseSdAdapterType(values[0], type);
    if (propertyName == "sdCard") {
        if (!borrowObject(values[0], sdCard))
            return false;
        // No port of this wiring drives the chip select.
        sdCard->setSelected(true);
        return true;
    }
    return false;
}

std::string PpiSdAdapter::getPropertyValue(const std::string& propertyName)
{
    if (propertyName == "type")
        return sdAdapterTypeNames[type];
    return EmuObject::getPropertyValue(propertyName);
}

uint8_t PpiSdAdapter::getPortA()
{
    switch (type) {
    case SD_ADAPTER_VELBOK:
        return shifter.getReceived();
    case SD_ADAPTER_K4ZUL:
        return shifter.receivedBit() ? 0xFF : 0x00;
    case SD_ADAPTER_MSX:
        break;
    }
    return 0xFF;
}

void PpiSdAdapter::setPortB(uint8_t value)
{
    if (sdCard && type == SD_ADAPTER_VELBOK)
        toSend = value;
}

void PpiSdAdapter::setPortC(uint8_t value)
{
    if (!sdCard)
        return;
    if (type == SD_ADAPTER_VELBOK)
        strobeVelbok(value);
    else if (type == SD_ADAPTER_K4ZUL)
        shifter.clock(*sdCard, (value & k4zulClock) != 0, (value & k4zulData) != 0);
}

void PpiSdAdapter::strobeVelbok(uint8_t value)
{
    bool strobe = (value & velbokStrobe) != 0;
    // Only the rising edge counts: after 0x00, a write of 0x10 exchanges once and a repeated 0x10
    // does nothing.
    if (strobe && !strobeLevel && !(value & velbokInhibit))
        shifter.exchange(*sdCard, toSend);
    // Kept even when inhibited, so 0x18 followed by 0x10 is no new edge.
    strobeLevel = strobe;
}
