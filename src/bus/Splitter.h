#pragma once
// One write reaching several devices, in the order they were attached. A
// read answers readValue (0xFF), or the last byte written with
// "readLastWritten".
//
// Properties: "device" (repeatable), "readValue", "readLastWritten".
#include <vector>

#include "core/AddressableDevice.h"

class Splitter : public AddressableDevice {
public:
    uint8_t readByte(int addr) override { return readLastWritten ? lastWritten : readValue; }
    void writeByte(int addr, uint8_t value) override;
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

    // A device that leads back to this splitter is not taken (false).
    bool addDevice(AddressableDevice* device);
    void appendTargets(std::vector<const AddressableDevice*>& targets) const override
    {
        targets.insert(targets.end(), devices.begin(), devices.end());
    }

private:
    std::vector<AddressableDevice*> devices; // not owned, in attach order
    uint8_t lastWritten = 0;
    bool readLastWritten = false;
    uint8_t readValue = 0xFF;
};
