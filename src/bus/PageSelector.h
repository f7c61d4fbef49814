#pragma once
// A write-only latch whose value selects the page of an AddrSpaceMapper.
// Reading answers the last value written. Before "mapper" is set a write only
// latches the value.
//
// Property: "mapper" (AddrSpaceMapper name).
#include "core/AddressableDevice.h"

class AddrSpaceMapper;

class PageSelector : public AddressableDevice {
public:
    uint8_t readByte(int addr) override { return value; }
    void writeByte(int addr, uint8_t newValue) override;
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

private:
    AddrSpaceMapper* mapper = nullptr; // not owned
    uint8_t value = 0;                 // the last byte written
};
