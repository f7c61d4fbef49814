#pragma once
// The Vector's second 8255 (ports 04-07, registers in reverse order): port A
// drives a 7-bit Covox with its upper seven bits. The other ports keep what
// is written to them.
//
// Property: "covox" (a Covox).
#include "devices/Ppi8255Circuit.h"

class Covox;

class VectorPpi8255Circuit2 : public Ppi8255Circuit {
public:
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    void setPortA(uint8_t value) override;

private:
    Covox* covox = nullptr; // not owned
};
