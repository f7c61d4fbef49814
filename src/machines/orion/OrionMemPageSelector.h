#pragma once
// The page register (F9xx): the low two bits of a write select which of the
// four RAM pages the processor sees below F000. Reads answer 0xFF.
//
// Property (offered to AddressableDevice first): "mapper" (an
// AddrSpaceMapper name).
#include "core/AddressableDevice.h"

class AddrSpaceMapper;

class OrionMemPageSelector : public AddressableDevice {
public:
    void writeByte(int addr, uint8_t value) override;
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

private:
    AddrSpaceMapper* mapper = nullptr; // not owned
};
