#pragma once
// The colour-mode register (F8xx): bit 0 of a write picks the palette, bits
// 2-1 the video mode (two colours, blank, four colours, sixteen colours).
// Reads answer 0xFF.
//
// Property (offered to AddressableDevice first): "crtRenderer" (an
// OrionRenderer name).
#include "core/AddressableDevice.h"

class OrionRenderer;

class OrionColorModeSelector : public AddressableDevice {
public:
    void writeByte(int addr, uint8_t value) override;
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

private:
    OrionRenderer* crtRenderer = nullptr; // not owned
};
