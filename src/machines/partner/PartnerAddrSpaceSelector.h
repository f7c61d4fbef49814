#pragma once
// The Partner's memory-map register (DA00-DAFF): bits 7-4 of the byte written
// are the map number that the address decoder's PROM is addressed with; the
// low bits are not wired. Write-only: reads answer 0xFF.
//
// Properties: those of AddressableDevice, then "addrSpace" (the
// PartnerAddrSpace). Without one, writes go nowhere.
#include "core/AddressableDevice.h"

class PartnerAddrSpace;

class PartnerAddrSpaceSelector : public AddressableDevice {
public:
    static constexpr int mapShift = 4;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    void writeByte(int addr, uint8_t value) override;

private:
    PartnerAddrSpace* addrSpace = nullptr; // not owned
};
