#pragma once
// One device behind transforms of the address and of the data in each
// direction, for buses wired with swapped, shifted or inverted lines:
//   address: ((((addr >> addrRShift) << addrLShift) & addrAndMask) | addrOrMask) ^ addrXorMask
//   written: (((((v >> writeRShift) & 0xFF) << writeLShift) & writeAndMask) | writeOrMask) ^ writeXorMask
//   read:    the same with the read fields, on the target's byte
// Shifts are clamped to 0..31. The six add and subtract values are accepted
// and kept but enter no transform.
//
// Properties: the field names below, integers cut to the field's width.
#include <cstdint>

#include "core/AddressableDevice.h"

class Translator : public AddressableDevice {
public:
    enum Field {
        addrRShift, addrLShift, addrAndMask, addrOrMask, addrXorMask, addrAddValue, addrSubValue,
        writeRShift, writeLShift, writeAndMask, writeOrMask, writeXorMask, writeAddValue, writeSubValue,
        readRShift, readLShift, readAndMask, readOrMask, readXorMask, readAddValue, readSubValue,
        fieldCount
    };

    explicit Translator(AddressableDevice* target);

    uint8_t readByte(int addr) override;
    void writeByte(int addr, uint8_t value) override;
    void appendTargets(std::vector<const AddressableDevice*>& targets) const override { targets.push_back(target); }
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

    int getField(Field field) const { return fields[field]; }

private:
    int translateAddr(int addr) const;
    // One data direction: first is that direction's RShift field.
    uint8_t translateData(uint8_t value, int first) const;

    AddressableDevice* target; // not owned, never null
    int fields[fieldCount];
};
