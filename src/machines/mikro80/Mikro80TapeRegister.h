#pragma once
// The Mikro-80's tape port (I/O port 01; the UT-88 has the same at A1, where
// it also drives the speaker): one bit both ways, at any address.
//
//   write  bit 0 = tape output: to the tape sound source and the core
//   read   1 while the tape player's level is high, else 0; the other bits
//          stay 0, since the monitor waits for any change of the byte
//
// Property: "tapeSoundSource" (a GeneralSoundSource; without one the output
// only reaches the core), after those of EmuObject.
#include "core/AddressableDevice.h"

class GeneralSoundSource;

class Mikro80TapeRegister : public AddressableDevice {
public:
    static constexpr uint8_t tapeBit = 0x01;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    void writeByte(int addr, uint8_t value) override;
    uint8_t readByte(int addr) override;

private:
    GeneralSoundSource* tapeSoundSource = nullptr; // not owned, may be null
};
