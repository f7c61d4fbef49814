#pragma once
// The screen register (FAxx): the low two bits of a write choose which 16 KiB
// of the screen pages is shown, inverted: 0 C000, 1 8000, 2 4000, 3 0000.
// Reads answer 0xFF.
//
// Property (offered to AddressableDevice first): "crtRenderer" (an
// OrionRenderer name).
#include "core/AddressableDevice.h"

class OrionRenderer;

class OrionScreenSelector : public AddressableDevice {
public:
    void writeByte(int addr, uint8_t value) override;
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

private:
    OrionRenderer* crtRenderer = nullptr; // not owned
};
