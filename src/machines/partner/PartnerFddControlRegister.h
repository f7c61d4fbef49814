#pragma once
// The drive/side register of the Partner's floppy module (DD00-DDFF): bit 3
// selects drive B (1) or drive A (0) of the 1793, bit 7 the side. Write-only:
// reads answer 0xFF.
//
// Property (offered to EmuObject first): "fdc" (the Fdc1793). Without one,
// writes go nowhere.
#include "devices/FddControlRegister.h"

class PartnerFddControlRegister : public FddControlRegister {
public:
    static constexpr uint8_t driveBBit = 0x08;
    static constexpr uint8_t sideBit = 0x80;

    PartnerFddControlRegister() : FddControlRegister(false) {}

protected:
    void control(Fdc1793& fdc, int addr, uint8_t value) override;
};
