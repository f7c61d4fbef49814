#pragma once
// Small stand-ins for the bus around the DMA and video chips: a flat 64 KB
// memory that notes when each byte is read, and a processor that counts the
// bus time charged to it.
#include <cstdint>
#include <vector>

#include "core/AddressableDevice.h"
#include "core/Emulation.h"
#include "cpu/Cpu.h"

class TestMemory : public AddressableDevice {
public:
    uint8_t bytes[65536] = {};
    std::vector<uint64_t> readTimes; // the emulated time of every read
    bool record = true;              // false: keep no list (benchmarks, allocation counts)

    void writeByte(int addr, uint8_t value) override { bytes[addr & 0xFFFF] = value; }
    uint8_t readByte(int addr) override
    {
        if (record)
            readTimes.push_back(theEmulation->getCurClock());
        return bytes[addr & 0xFFFF];
    }
};

// Runs 4-clock NOPs so that emulated time passes, and keeps every charge.
// Made with "idle" it never runs: only its divider and the charges matter.
class TestCpu : public Cpu {
public:
    static constexpr int nopClocks = 4;
    std::vector<int> charges; // every addClock, in master-clock ticks

    explicit TestCpu(bool idle = false)
    {
        if (idle) {
            paused = true;
            clock = parkedClock;
        }
    }
    int getType() override { return type8080; }
    bool record = true;

    void addClock(int ticks) override
    {
        if (record)
            charges.push_back(ticks);
        if (!paused)
            clock += static_cast<uint64_t>(ticks);
    }
    void runStep() override { clock += static_cast<uint64_t>(nopClocks) * clockDivider; }
    int64_t totalCharged() const
    {
        int64_t sum = 0;
        for (int t : charges)
            sum += t;
        return sum;
    }
};
