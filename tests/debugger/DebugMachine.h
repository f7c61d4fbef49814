#pragma once
// A small machine for the debugger's tests: a processor (8080 or Z80) on
// 64 KiB of RAM, and a window, read from a configuration file written for the
// test. The debugger draws with a generated font whose glyphs spell their own
// numbers, so a test reads the screen back as text through DecodedScreen.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "DebugScreenDecoder.h"
#include "core/AddressableDevice.h"
#include "host/HostKey.h"
#include "support/TestEmulation.h"

class Cpu8080Compatible;
class DebugWindow;
class Platform;

// Plain memory: every byte reads back what was written.
class TestRam : public AddressableDevice {
public:
    void writeByte(int addr, uint8_t value) override { bytes[addr & 0xFFFF] = value; }
    uint8_t readByte(int addr) override
    {
        ++reads;
        return bytes[addr & 0xFFFF];
    }
    std::string getDebugInfo() override { return debugInfo; }
    uint8_t bytes[0x10000] = {};
    std::string debugInfo; // what the device panel shows for it
    long reads = 0;
};

class DebugMachine {
public:
    // cpuClass "Cpu8080" or "CpuZ80"; extra lines are appended to the machine's file.
    explicit DebugMachine(const std::string& cpuClass = "Cpu8080", const std::string& extraConfig = "");
    ~DebugMachine();

    void load(uint16_t addr, std::initializer_list<uint8_t> bytes);
    // Runs the scheduler for a while (it stops at once on a debug request).
    void run(uint64_t ticks = 200000);
    // The debug command, then the scheduler: the first stop creates the debugger.
    void stop();
    void key(HostKey key);
    void keys(std::initializer_list<HostKey> list);
    void setOption(const std::string& name, const std::string& value);
    DebugWindow& debugger();
    DecodedScreen screen();

    TestEmulation emulation;
    TestRam* ram = nullptr;     // a child of the machine
    Platform* platform = nullptr;
    Cpu8080Compatible* cpu = nullptr;

private:
    std::string configFile;
};
