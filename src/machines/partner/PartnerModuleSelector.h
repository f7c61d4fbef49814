#pragma once
// The Partner's module-select register (DE00-DEFF): each of the low four bits
// is the select line of a plug-in module, active low, and the three page
// mappers of the module windows (window 1, window 2 and the module I/O at
// DC00-DDFF) all show the page of the first module selected:
//
//   bit 0 low -> page 0, else bit 1 low -> 1 (floppy), else bit 2 low -> 2
//   (colour graphics), else bit 3 low -> 3, all four high -> 5 (no module)
//
// Page 4 is never chosen. Write-only: reads answer 0xFF.
//
// Property (offered to EmuObject first): "mappers" (three AddrSpaceMapper
// names). Without them, writes go nowhere.
#include "core/AddressableDevice.h"

class AddrSpaceMapper;

class PartnerModuleSelector : public AddressableDevice {
public:
    static constexpr int mapperCount = 3;
    static constexpr int noModulePage = 5;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    void writeByte(int addr, uint8_t value) override;

    // The page that a byte written here selects.
    static int pageFor(uint8_t value);

private:
    AddrSpaceMapper* mappers[mapperCount] = {}; // not owned
};
