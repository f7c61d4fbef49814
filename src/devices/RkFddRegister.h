#pragma once
// The data register of the RK floppy interface on the address bus: any read
// answers the byte under the head of the RkFddController that named it as its
// "fddRegister"; writes go nowhere (bytes are written through the 8255).
#include <cstdint>

#include "core/AddressableDevice.h"

class RkFddController;

class RkFddRegister : public AddressableDevice {
public:
    uint8_t readByte(int addr) override;
    void writeByte(int addr, uint8_t value) override
    {
        (void)addr;
        (void)value;
    }

    void setController(RkFddController* owner) { controller = owner; }

private:
    RkFddController* controller = nullptr; // not owned
};
