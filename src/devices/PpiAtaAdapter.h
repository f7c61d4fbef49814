#pragma once
// The 8255 wiring through which a machine reaches an AtaDrive: port A drives
// the drive's control lines, ports B and C carry its 16-bit data bus.
//
//   port  read                 write
//   A     0                    control: bit 7 reset, bits 4-3 chip select
//                              (01 selects), bit 6 read strobe, bit 5 write
//                              strobe, bits 2-0 the register
//   B     data bits 15-8       data bits 15-8
//   C     data bits 7-0        data bits 7-0
//
// A strobe acts on its rising edge, against the last control value stored
// while the chip was selected; registers other than data take port C's byte.
// While the reset bit is held no strobe acts. Without a drive, ports B and C
// are plain latches.
//
// Property (offered to EmuObject first): "ataDrive", the AtaDrive served.
#include <cstdint>

#include "devices/Ppi8255Circuit.h"

class AtaDrive;

class PpiAtaAdapter : public Ppi8255Circuit {
public:
    static constexpr uint8_t controlReset = 0x80;
    static constexpr uint8_t controlRead = 0x40;
    static constexpr uint8_t controlWrite = 0x20;
    static constexpr uint8_t controlChipSelectBits = 0x18;
    static constexpr uint8_t controlChipSelected = 0x08;
    static constexpr uint8_t controlRegisterBits = 0x07;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

    uint8_t getPortA() override { return 0; }
    uint8_t getPortB() override { return dataHigh; }
    uint8_t getPortC() override { return dataLow; }
    void setPortA(uint8_t value) override;
    void setPortB(uint8_t value) override { dataHigh = value; }
    void setPortC(uint8_t value) override { dataLow = value; }

private:
    bool rises(uint8_t value, uint8_t bit) const { return (value & bit) && !(control & bit); }

    AtaDrive* ataDrive = nullptr; // not owned
    uint8_t control = 0;          // the last control value stored
    uint8_t dataHigh = 0;
    uint8_t dataLow = 0;
};
