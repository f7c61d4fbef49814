#pragma once
// One device behind an arithmetic right shift of the address (a machine that
// wires a memory to every other address, say).
#include "core/AddressableDevice.h"

class AddrSpaceShifter : public AddressableDevice {
public:
    static constexpr int maxShift = 31;

    // The shift is clamped to 0..31 so that it is always defined.
    AddrSpaceShifter(AddressableDevice* target, int shift);

    uint8_t readByte(int addr) override { return target->readByte(addr >> shift); }
    void writeByte(int addr, uint8_t value) override { target->writeByte(addr >> shift, value); }
    void appendTargets(std::vector<const AddressableDevice*>& targets) const override { targets.push_back(target); }

private:
    AddressableDevice* target; // not owned, never null
    int shift;
};
