#pragma once
// The wiring of the Partner's keyboard 8255 (D900-D9FF): ports A and B as on
// the RK-86 (row select out, row data in), and port C
//
//   in   bit 7 tape in, bits 6-4 Ctrl, Shift, Rus/Lat (0 while held),
//        bits 3-0 read 0
//   out  bit 0 tape out, bit 1 the beeper (sounds while low)
//
// Property: "core" (the PartnerCore the beeper belongs to), besides the
// RK-86 circuit's. Without a core the beeper bit goes nowhere.
#include "machines/rkfamily/RkPpi8255Circuit.h"

class PartnerCore;

class PartnerPpi8255Circuit : public RkPpi8255Circuit {
public:
    static constexpr uint8_t partnerTapeInBit = 0x80;
    static constexpr uint8_t modifierBits = 0x70;
    static constexpr uint8_t beepBit = 0x02;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

    uint8_t getPortC() override;
    void setPortC(uint8_t value) override;

private:
    PartnerCore* core = nullptr; // not owned
};
