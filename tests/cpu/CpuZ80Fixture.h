#pragma once
// A Z80 on a flat 64 KiB test memory and a 256-port test I/O space that can
// record every access, for tests that check clocks, flags and bus order.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/TestEmulation.h"
#include "core/AddressableDevice.h"
#include "cpu/CpuZ80.h"

struct BusAccess {
    char kind; // 'r' or 'w'
    int addr;
    uint8_t value;
    bool stack;
    bool operator==(const BusAccess&) const = default;
};

class TestBus : public AddressableDevice {
public:
    uint8_t readByte(int addr) override
    {
        uint8_t value = bytes[addr & 0xFFFF];
        record('r', addr, value);
        return value;
    }
    void writeByte(int addr, uint8_t value) override
    {
        record('w', addr, value);
        bytes[addr & 0xFFFF] = value;
    }

    uint8_t bytes[65536] = {};
    bool logging = false;
    std::vector<BusAccess> log;
    CpuZ80* cpu = nullptr;

private:
    void record(char kind, int addr, uint8_t value)
    {
        if (logging)
            log.push_back({kind, addr, value, cpu && cpu->isStackAccess()});
    }
};

class CpuZ80Test : public ::testing::Test {
protected:
    CpuZ80Test()
    {
        memory.cpu = &cpu;
        cpu.setAddrSpace(&memory);
        cpu.setIoAddrSpace(&ports);
        cpu.reset();
    }

    // Places code at addr and points PC at it.
    void load(uint16_t addr, std::initializer_list<uint8_t> code)
    {
        uint16_t a = addr;
        for (uint8_t b : code)
            memory.bytes[a++] = b;
        cpu.setPC(addr);
    }

    // Runs one step and answers the clocks it took.
    int step()
    {
        uint64_t before = cpu.clock;
        cpu.runStep();
        return static_cast<int>(cpu.clock - before);
    }

    // Runs n steps and answers the clocks they took.
    int steps(int n)
    {
        int clocks = 0;
        for (int i = 0; i < n; ++i)
            clocks += step();
        return clocks;
    }

    uint8_t a() { return static_cast<uint8_t>(cpu.getAF() >> 8); }
    uint8_t f() { return static_cast<uint8_t>(cpu.getAF()); }
    void setA(uint8_t value, uint8_t flags = 0) { cpu.setAF(static_cast<uint16_t>(value << 8 | flags)); }

    TestEmulation emulation;
    TestBus memory;
    TestBus ports;
    CpuZ80 cpu;
};
