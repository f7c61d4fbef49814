#pragma once
// The keyboard and tape wiring of the RK-86's 8255 (at 8000-9FFF):
//
//   port A  out  keyboard scan: a 0 bit selects a row       (reads 0xFF)
//   port B  in   row data: a held key in a selected row reads 0
//   port C  in   bits 7-5 Rus/Lat, Ctrl, Shift (0 while held), bit 4 tape in
//           out  bit 0 tape out
//
// The Partner and Mikrosha circuits derive from this one. Without a keyboard
// the ports read as if no key were held; without a tape sound source the tape
// output only reaches the machine core.
#include "devices/Ppi8255Circuit.h"

class GeneralSoundSource;
class RkKeyboard;

class RkPpi8255Circuit : public Ppi8255Circuit {
public:
    static constexpr uint8_t tapeInBit = 0x10;
    static constexpr uint8_t tapeOutBit = 0x01;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

    uint8_t getPortA() override;
    uint8_t getPortB() override;
    uint8_t getPortC() override;
    void setPortA(uint8_t value) override;
    void setPortB(uint8_t value) override;
    void setPortC(uint8_t value) override;

protected:
    RkKeyboard* rkKeyboard = nullptr;               // not owned
    GeneralSoundSource* tapeSoundSource = nullptr; // not owned, may be null
};
