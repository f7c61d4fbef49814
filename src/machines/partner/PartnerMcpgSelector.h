#pragma once
// The on/off register of the Partner's colour graphics module (MCPG): a byte
// with bit 7 clear switches the colour overlay on, bit 7 set switches it off.
// Off after reset. Write-only: reads answer 0xFF.
//
// Properties: those of AddressableDevice.
#include "core/AddressableDevice.h"

class PartnerMcpgSelector : public AddressableDevice {
public:
    static constexpr uint8_t offBit = 0x80;

    void writeByte(int addr, uint8_t value) override { mcpgOn = !(value & offBit); }
    void reset() override { mcpgOn = false; }

    bool isMcpgOn() const { return mcpgOn; }

private:
    bool mcpgOn = false;
};
