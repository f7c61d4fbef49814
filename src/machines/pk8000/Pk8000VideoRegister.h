#pragma once
// What the PK8000's video registers on the I/O bus share: the renderer they
// set and the last value written. They answer any address of their range;
// reads give 0xFF unless a register says otherwise.
//
// Property: "crtRenderer" (a Pk8000Renderer). Without one a write is only
// remembered.
#include <cstdint>

#include "core/AddressableDevice.h"

class Pk8000Renderer;

class Pk8000VideoRegister : public AddressableDevice {
public:
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

    void writeByte(int addr, uint8_t value) override;
    uint8_t getValue() const { return value; }

protected:
    // What the write of v does to the renderer.
    virtual void apply(Pk8000Renderer& renderer, int addr, uint8_t v) = 0;

    Pk8000Renderer* crtRenderer = nullptr; // not owned
    uint8_t value = 0;                     // the last value written
};
