#include "core/AddressableDevice.h"

#include <algorithm>
#include <cstdint>

#include "core/PropertyParsers.h"

int lastAccessTag = 0;

bool AddressableDevice::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "addrMask") {
        // A mask wider than an int would be cut to other bits; a negative one
        // masks nothing a decoder could use.
        return parseIntInRange(values[0], 0, INT32_MAX, addrMask);
    }
    if (propertyName == "tag") {
        return supportsTags && parseIntInRange(values[0], INT32_MIN, INT32_MAX, tag);
    }
    return false;
}

uint8_t readByteTagged(AddressableDevice* device, int addr, int* tag)
{
    lastAccessTag = 0;
    uint8_t value = device->readByte(addr);
    *tag = lastAccessTag;
    return value;
}

void writeByteTagged(AddressableDevice* device, int addr, uint8_t value, int* tag)
{
    lastAccessTag = 0;
    device->writeByte(addr, value);
    *tag = lastAccessTag;
}

bool leadsTo(const AddressableDevice* from, const AddressableDevice* target)
{
    // Each device is looked at once: decoders sharing their devices would
    // otherwise be walked once per path.
    std::vector<const AddressableDevice*> pending{from};
    std::vector<const AddressableDevice*> seen;
    while (!pending.empty()) {
        const AddressableDevice* device = pending.back();
        pending.pop_back();
        if (device == target)
            return true;
        if (!device || std::find(seen.begin(), seen.end(), device) != seen.end())
            continue;
        seen.push_back(device);
        device->appendTargets(pending);
    }
    return false;
}
