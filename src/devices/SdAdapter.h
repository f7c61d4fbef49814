#pragma once
// An SdCard on a memory or I/O bus, in one of three wirings ("type"):
//
//   access        velbok                  msx                     k4zul
//   write 0       exchange the byte       shift bit 7 in          bit 2 chip select, bit 1
//                                                                 clock: a rising edge
//                                                                 shifts bit 0 in
//   write other   bit 0 chip select       nothing                 nothing
//   read 0        the byte received       the byte received       bit 7: the received byte's
//                                                                 bit at the shift position
//   read other    0xFF                    0xFF                    0xFF
//
// Bits go out most significant first; after eight the byte is exchanged with
// the card. Without a card writes do nothing and reads answer 0xFF.
//
// Properties (offered to EmuObject first): "type" ("velbok", "msx",
// "k4zul") and "sdCard", the SdCard served.
#include <cstdint>

#include "core/AddressableDevice.h"
#include "devices/SdBitShifter.h"
#include "devices/SdCard.h"

class SdAdapter : public AddressableDevice {
public:
    static constexpr int dataAddress = 0;
    static constexpr uint8_t velbokSelect = 0x01;
    static constexpr uint8_t msxData = 0x80;
    static constexpr uint8_t k4zulSelect = 0x04;
    static constexpr uint8_t k4zulClock = 0x02;
    static constexpr uint8_t k4zulData = 0x01;
    static constexpr uint8_t k4zulBitHigh = 0x80;

    void reset() override;
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    std::string getPropertyValue(const std::string& propertyName) override;

    void writeByte(int addr, uint8_t value) override;
    uint8_t readByte(int addr) override;

private:
    void writeK4zul(uint8_t value);

    SdAdapterType type = SD_ADAPTER_VELBOK;
    SdCard* sdCard = nullptr; // not owned
    SdBitShifter shifter;
};
