#pragma once
// The second 8255 of the Mikrosha (at C800-CFFF): port B bit 7 chooses the
// second half of the character generator. Its other lines are not wired and
// read back what was written. A reset returns to the first half.
//
// Property: "crtRenderer" (a Crt8275Renderer). Without it the bank does nothing.
#include "devices/Ppi8255Circuit.h"

class Crt8275Renderer;

class MikroshaPpi2Circuit : public Ppi8255Circuit {
public:
    static constexpr uint8_t fontBankBit = 0x80;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    void reset() override;

    void setPortB(uint8_t value) override;

private:
    Crt8275Renderer* crtRenderer = nullptr; // not owned
};
