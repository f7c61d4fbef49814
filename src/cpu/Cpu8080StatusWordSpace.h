#pragma once
// A one-byte bus device answering the 8080's status word of the machine cycle
// in progress, so that a machine's address decoding can select on the kind of
// cycle (stack, input, opcode fetch). Writes are ignored.
#include "core/AddressableDevice.h"

class Cpu8080;

class Cpu8080StatusWordSpace : public AddressableDevice {
public:
    explicit Cpu8080StatusWordSpace(Cpu8080* cpu) : cpu(cpu) {}

    uint8_t readByte(int addr) override;
    void writeByte(int addr, uint8_t value) override {}

private:
    Cpu8080* cpu; // not owned, fixed at creation
};
