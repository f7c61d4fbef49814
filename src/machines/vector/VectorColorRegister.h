#pragma once
// The palette port (0C): a byte written here becomes the colour of the
// palette entry on the output at that moment. Reads give 0xFF.
//
// Property: "crtRenderer" (the VectorRenderer).
#include "core/AddressableDevice.h"

class VectorRenderer;

class VectorColorRegister : public AddressableDevice {
public:
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    void writeByte(int addr, uint8_t value) override;

private:
    VectorRenderer* crtRenderer = nullptr; // not owned
};
