#pragma once
// An 8080 on the project's own bus: a 64 KiB Ram behind an AddrSpace (the
// processor's fast path), and, for tests of bus order and status words, a
// recording memory that the same AddrSpace can put in front instead.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "bus/AddrSpace.h"
#include "bus/Ram.h"
#include "core/AddressableDevice.h"
#include "cpu/Cpu8080.h"
#include "cpu/Cpu8080StatusWordSpace.h"
#include "support/TestEmulation.h"

namespace i8080test {

struct Access {
    char kind; // 'r' or 'w'
    int addr;
    uint8_t value;
    uint8_t status; // the status word as a decoder reads it during the access
    bool operator==(const Access&) const = default;
};

// Memory that logs every access with the status word read through a
// Cpu8080StatusWordSpace, as a machine's decoder would.
class RecordingMemory : public AddressableDevice {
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

    uint8_t bytes[0x10000] = {};
    Cpu8080StatusWordSpace* statusSpace = nullptr;
    std::vector<Access> log;

private:
    void record(char kind, int addr, uint8_t value)
    {
        log.push_back({kind, addr, value, statusSpace ? statusSpace->readByte(0) : uint8_t(0)});
    }
};

class Cpu8080Test : public ::testing::Test {
protected:
    static constexpr uint16_t codeAddr = 0x1000;
    static constexpr uint16_t stackAddr = 0x8000;

    Cpu8080Test()
    {
        space.addRange(0, 0xFFFF, &ram, 0);
        cpu.setAddrSpace(&space);
        cpu.reset();
        cpu.setSP(stackAddr);
        cpu.setPC(codeAddr);
    }

    uint8_t* mem() { return ram.getBuffer(); }

    void load(uint16_t addr, std::initializer_list<uint8_t> code)
    {
        uint16_t a = addr;
        for (uint8_t b : code)
            mem()[a++] = b;
        cpu.setPC(addr);
    }
    void load(std::initializer_list<uint8_t> code) { load(codeAddr, code); }

    // Puts the recording memory in front of everything; the log starts empty.
    RecordingMemory& record()
    {
        recorder.statusSpace = &statusSpace;
        recordSpace.addRange(0, 0xFFFF, &recorder, 0);
        cpu.setAddrSpace(&recordSpace);
        return recorder;
    }

    int step()
    {
        uint64_t before = cpu.clock;
        cpu.runStep();
        return static_cast<int>(cpu.clock - before);
    }

    uint8_t a() { return static_cast<uint8_t>(cpu.getAF() >> 8); }
    uint8_t f() { return static_cast<uint8_t>(cpu.getAF()); }
    void setA(uint8_t value, uint8_t flags = 0x02) { cpu.setAF(static_cast<uint16_t>(value << 8 | flags)); }

    TestEmulation emulation;
    Ram ram{0x10000};
    AddrSpace space;
    Cpu8080 cpu;
    Cpu8080StatusWordSpace statusSpace{&cpu};
    RecordingMemory recorder;
    AddrSpace recordSpace;
};

} // namespace i8080test
