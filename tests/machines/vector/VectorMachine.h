#pragma once
// The Vector-06C as the program runs it, from the shipped kadmi.conf and
// vector/*.conf with the real boot ROM (see ShippedMachine).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bus/Ram.h"
#include "core/Emulation.h"
#include "cpu/Cpu8080Compatible.h"
#include "devices/CrtRenderer.h"
#include "machines/ShippedMachine.h"
#include "machines/vector/VectorAddrSpace.h"
#include "machines/vector/VectorRenderer.h"

namespace vectortest {

inline const std::vector<machinetest::FirmwareFile>& bootRom()
{
    static const std::vector<machinetest::FirmwareFile> files = {{"vector/unboot32k.rt", "vector/unboot32k.rt"}};
    return files;
}

class VectorMachine : public machinetest::ShippedMachineTest {
protected:
    void SetUp() override { prepareOrSkip("vector", bootRom(), "Vector boot ROM"); }

    Cpu8080Compatible* cpu() const { return find<Cpu8080Compatible>("cpu"); }
    VectorAddrSpace* addrSpace() const { return find<VectorAddrSpace>("addrSpace"); }
    VectorRenderer* renderer() const { return find<VectorRenderer>("renderer"); }
    uint8_t* ram() const { return find<Ram>("ram")->getBuffer(); }
    CrtFrame frame() const { return machine->getRenderer()->getFrame(); }

    // Writes a file into the program directory; answers its path.
    std::string writeFile(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        std::filesystem::path path = dir / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
};

} // namespace vectortest
