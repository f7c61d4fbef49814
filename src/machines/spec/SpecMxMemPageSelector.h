#pragma once
// The Specialist-MX's page select (FFFC-FFFF, written only): the address
// written chooses what fills 0000-FFBF, as a page of the mapper:
//
//   FFFC (address 0)   page 1: the RAM, with the screen at 9000-BFFF
//   FFFD (address 1)   a RAM-disk page: page 2 + the value's bits 0-2
//                      ("8banks"), or page 2 whatever the value ("1bank")
//   FFFE, FFFF         page 0: the ROM below C000, RAM above
//
// A reset selects page 0, where the processor starts.
//
// Properties: "mapper" (an AddrSpaceMapper), "mode" ("1bank" or "8banks").
#include "core/AddressableDevice.h"

class AddrSpaceMapper;

class SpecMxMemPageSelector : public AddressableDevice {
public:
    static constexpr int romPage = 0;
    static constexpr int ramPage = 1;
    static constexpr int firstRamDiskPage = 2;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    void writeByte(int addr, uint8_t value) override;
    void reset() override;

private:
    void select(int page);

    AddrSpaceMapper* mapper = nullptr; // not owned
    bool oneBank = false;
};
