#pragma once
// One device behind the complement of all 32 address bits; the target's own
// addrMask of 2^k - 1 turns that into mask - address, mirroring a memory
// within its size.
#include "core/AddressableDevice.h"

class AddrSpaceInverter : public AddressableDevice {
public:
    explicit AddrSpaceInverter(AddressableDevice* target) : target(target) {}

    uint8_t readByte(int addr) override { return target->readByte(~addr); }
    void writeByte(int addr, uint8_t value) override { target->writeByte(~addr, value); }
    void appendTargets(std::vector<const AddressableDevice*>& targets) const override { targets.push_back(target); }

private:
    AddressableDevice* target; // not owned, never null
};
