/*
 * Passes each write on to the attached devices in turn, and checks for loops when a device is
 * attached rather than on every write.
 */
#include "bus/Splitter.h"

#include "core/PropertyParsers.h"

void Splitter::writeByte(int addr, uint8_t value)
{
    // Latched before forwarding, so a device that reads back during the write already finds the
    // new byte.
    lastWritten = value;
    for (AddressableDevice* device : devices)
        device->writeByte(addr, value);
}

bool Splitter::addDevice(AddressableDevice* device)
{
    // A loop would make writeByte call itself without end. The same device may be attached twice
    // and then gets each write twice.
    if (!device || leadsTo(device, this))
        return false;
    devices.push_back(device);
    return true;
}

bool Splitter::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "device") {
        AddressableDevice* device = nullptr;
        return borrowObject(values[0], device) && addDevice(device);
    }
    if (propertyName == "readValue") {
        readValue = static_cast<uint8_t>(values[0].asInt());
        return true;
    }
    if (propertyName == "readLastWritten")
        return parseYesNo(values[0], readLastWritten);
    return false;
}
