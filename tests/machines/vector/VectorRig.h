#pragma once
// The Vector's parts on the shipped 240 MHz master clock, wired by a
// configuration text as the shipped file wires them, with a test program in
// RAM instead of the boot ROM (which is a scratch file of 0xFF here). For
// tests that steer the processor, the raster and the ports by hand.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bus/Ram.h"
#include "core/Platform.h"
#include "core/ScratchDir.h"
#include "cpu/Cpu8080Compatible.h"
#include "machines/vector/VectorAddrSpace.h"
#include "machines/vector/VectorCore.h"
#include "machines/vector/VectorRenderer.h"
#include "support/TestEmulation.h"

namespace vectortest {

constexpr int64_t masterHz = 240000000;
constexpr int pixelTicks = 20; // master ticks a 12 MHz pixel clock
constexpr int cpuDivider = 80; // master ticks a 3 MHz processor clock

inline std::string rigConfig(const std::string& cpuClass, const std::string& waitsClass, const std::string& romFile)
{
    return cpuClass + " cpu\n" + waitsClass + " cpuWaits\n" +
           "Ram ram = 0x10000\n"
           "Rom rom = " + romFile + ", 0x8000\n"
           "Ram ramDiskMemory = 0x40000\n"
           "VectorRenderer renderer\n"
           "renderer.memory = &ram\n"
           "VectorAddrSpace addrSpace\n"
           "addrSpace.ram = &ram\n"
           "addrSpace.rom = &rom\n"
           "addrSpace.ramDisk = &ramDiskMemory\n"
           "addrSpace.cpu = &cpu\n"
           "addrSpace.crtRenderer = &renderer\n"
           "VectorCore core\n"
           "core.crtRenderer = &renderer\n"
           "Ppi8255 ppi\n"
           "Translator ppiPorts = &ppi\n"
           "ppiPorts.addrXorMask = 3\n"
           "VectorKeyboard keyboard\n"
           "VectorKbdLayout kbdLayout\n"
           "VectorPpi8255Circuit ppiCircuit\n"
           "ppiCircuit.crtRenderer = &renderer\n"
           "ppiCircuit.keyboard = &keyboard\n"
           "ppi.circuit = &ppiCircuit\n"
           "VectorColorRegister colorRegister\n"
           "colorRegister.crtRenderer = &renderer\n"
           "VectorRamDiskSelector ramDiskSelector\n"
           "ramDiskSelector.addrSpace = &addrSpace\n"
           "AddrSpace io\n"
           "io.range = &ppiPorts, 0x00, 0x03\n"
           "io.range = &colorRegister, 0x0C, 0x0C\n"
           "io.range = &ramDiskSelector, 0x10, 0x10\n"
           "cpu.frequency = 3000000\n"
           "cpu.addrSpace = &addrSpace\n"
           "cpu.ioAddrSpace = &io\n"
           "cpu.core = &core\n"
           "cpu.cpuWaits = &cpuWaits\n"
           "VectorFileLoader loader\n"
           "loader.addrSpace = &addrSpace\n";
}

class VectorRig {
public:
    explicit VectorRig(const std::string& cpuClass = "Cpu8080", const std::string& waitsClass = "VectorCpuWaits",
                       const std::string& extra = "")
        : emulation(masterHz)
    {
        const std::string rom = scratch.writeBytes("boot.rom", std::vector<uint8_t>(0x8000, 0xFF));
        scratch.write("vector.conf", rigConfig(cpuClass, waitsClass, rom) + extra);
        platform = std::make_unique<Platform>(scratch.file("vector.conf"), "v");
        platform->init();
        platform->reset();
    }
    ~VectorRig() { platform.reset(); }

    template <class T>
    T* find(const std::string& name) const
    {
        return dynamic_cast<T*>(theEmulation->findObject("v." + name));
    }
    Cpu8080Compatible* cpu() const { return find<Cpu8080Compatible>("cpu"); }
    VectorAddrSpace* addrSpace() const { return find<VectorAddrSpace>("addrSpace"); }
    VectorRenderer* renderer() const { return find<VectorRenderer>("renderer"); }
    VectorCore* core() const { return find<VectorCore>("core"); }
    uint8_t* ram() const { return find<Ram>("ram")->getBuffer(); }
    uint8_t* ramDisk() const { return find<Ram>("ramDiskMemory")->getBuffer(); }

    // A program in RAM run from its first byte, the boot ROM switched off.
    void load(uint16_t addr, const std::vector<uint8_t>& code) const
    {
        for (size_t i = 0; i < code.size(); ++i)
            ram()[(addr + i) & 0xFFFF] = code[i];
        addrSpace()->setRomEnabled(false);
        cpu()->setPC(addr);
    }
    void runCpuClocks(uint64_t clocks) const { theEmulation->runTicks(clocks * cpuDivider); }

    ScratchDir scratch;
    TestEmulation emulation;
    std::unique_ptr<Platform> platform;
};

} // namespace vectortest
