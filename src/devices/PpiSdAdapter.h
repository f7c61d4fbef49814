#pragma once
// An SdCard on an 8255, in the wiring the "type" property names; the card is
// selected for good once it is attached.
//
//   port      velbok                        k4zul
//   A read    the byte received             0xFF when the received byte's bit at
//                                           the shift position is set, else 0
//   B write   the byte to send              nothing
//   C write   bit 4 rising with bit 3       bit 5 (clock) rising shifts bit 0
//             clear: exchange the byte      in; after eight the byte is exchanged
//
// "msx" has no 8255 wiring: its ports do nothing and port A reads 0xFF.
// Ports B and C read 0. Without a card, writes do nothing.
//
// Properties (offered to EmuObject first): "type" ("velbok", "msx",
// "k4zul") and "sdCard", the SdCard served.
#include <cstdint>

#include "devices/Ppi8255Circuit.h"
#include "devices/SdBitShifter.h"
#include "devices/SdCard.h"

class PpiSdAdapter : public Ppi8255Circuit {
public:
    static constexpr uint8_t velbokStrobe = 0x10;
    static constexpr uint8_t velbokInhibit = 0x08;
    static constexpr uint8_t k4zulClock = 0x20;
    static constexpr uint8_t k4zulData = 0x01;

    void reset() override;
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    std::string getPropertyValue(const std::string& propertyName) override;

    uint8_t getPortA() override;
    uint8_t getPortB() override { return 0; }
    uint8_t getPortC() override { return 0; }
    void setPortB(uint8_t value) override;
    void setPortC(uint8_t value) override;

private:
    void strobeVelbok(uint8_t value);

    SdAdapterType type = SD_ADAPTER_VELBOK;
    SdCard* sdCard = nullptr; // not owned
    SdBitShifter shifter;
    uint8_t toSend = 0;       // velbok: the byte the next strobe sends
    bool strobeLevel = false;
};
