#pragma once
// The floppy add-on's drive register, written only. Bit 0 selects the drive;
// where the side comes from depends on the board ("type"):
//
//   "standart"  bit 4, inverted: 1 selects side 0
//   "spdos"     bit 1: 1 selects side 1
//
// Reads answer 0xFF.
//
// Properties (offered to AddressableDevice first): "fdc" (an Fdc1793 name),
// "type" ("standart" or "spdos").
#include "devices/FddControlRegister.h"

class OrionFddControlRegister : public FddControlRegister {
public:
    static constexpr uint8_t driveBit = 0x01;
    static constexpr int spdosSideShift = 1;
    static constexpr int standartSideShift = 4;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

protected:
    void control(Fdc1793& fdc, int addr, uint8_t value) override;

private:
    bool spdos = false;
};
