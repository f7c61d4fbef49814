#pragma once
// The Specialist-MX's colour register (FFF8-FFFB, written only): the byte
// written is the colour latched with every later write of the screen, ink in
// the high nibble and paper in the low one.
//
// Property: "videoRam" (a SpecVideoRam). Without it writes are ignored.
#include "core/AddressableDevice.h"

class SpecVideoRam;

class SpecMxColorRegister : public AddressableDevice {
public:
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    void writeByte(int addr, uint8_t value) override;

private:
    SpecVideoRam* videoRam = nullptr; // not owned
};
