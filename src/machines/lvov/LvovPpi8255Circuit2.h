#pragma once
// The wiring of the Lvov's keyboard 8255 (ports D0-D3):
//
//   port A  out  main matrix rows, a 0 bit selects
//   port B  in   main matrix columns, a held key reads 0
//   port C  out  bits 3-0 extra matrix rows, a 0 bit selects
//           in   bits 7-4 extra matrix columns, a held key reads 0
//
// Property (offered to EmuObject first): "lvovKeyboard". Without a keyboard
// the columns read as if no key were held.
#include "devices/Ppi8255Circuit.h"

class LvovKeyboard;

class LvovPpi8255Circuit2 : public Ppi8255Circuit {
public:
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

    uint8_t getPortB() override;
    uint8_t getPortC() override;
    void setPortA(uint8_t value) override;
    void setPortC(uint8_t value) override;

private:
    LvovKeyboard* keyboard = nullptr; // not owned
};
