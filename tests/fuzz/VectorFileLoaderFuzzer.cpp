// libFuzzer target of the Vector's program-file loader. The input's first
// byte picks the name's ending (.rom, .r0m, .bas, .cas) and whether the file
// is started; the rest is the file, loaded into a Vector whose boot ROM is
// all HLT and whose warm-up is short. Its "BASIC" is one jump to itself,
// the cheapest loop to run for the time BASIC is given to start. A file the
// loader refuses must leave the memory as it was.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bus/Ram.h"
#include "core/Emulation.h"
#include "core/Platform.h"
#include "devices/FileLoader.h"
#include "FuzzScratchDir.h"
#include "machines/vector/VectorRig.h"
#include "support/RecordingHost.h"

namespace {

const char* const endings[] = {".rom", ".r0m", ".bas", ".cas"};

class FuzzVector {
public:
    FuzzVector()
    {
        std::string romBytes(0x8000, '\x76');
        romBytes.replace(0x08C5, 3, std::string("\xC3\x00\x01", 3)); // JMP 0100, once copied to 0100
        const std::string rom = scratch.write("boot.rom", romBytes);
        const std::string config = vectortest::rigConfig("Cpu8080", "VectorCpuWaits", rom) + "loader.skipTicks = 1000\n";
        emulation = std::make_unique<Emulation>(0, nullptr);
        emulation->setFrequency(240000000);
        platform = std::make_unique<Platform>(scratch.write("vector.conf", config), "v");
        platform->init();
        platform->reset();
        ram = dynamic_cast<Ram*>(emulation->findObject("v.ram"));
        if (!ram || !platform->getLoader())
            std::abort();
    }
    ~FuzzVector()
    {
        platform.reset();
        emulation.reset();
    }

    FuzzScratchDir scratch;
    std::unique_ptr<Emulation> emulation;
    std::unique_ptr<Platform> platform;
    Ram* ram = nullptr;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzVector vector;
    if (size == 0)
        return 0;
    const std::string name = vector.scratch.write(std::string("program") + endings[data[0] & 3], data + 1, size - 1);
    const std::vector<uint8_t> before(vector.ram->getBuffer(), vector.ram->getBuffer() + 0x10000);
    recordingHost().clear();
    const bool loaded = vector.platform->getLoader()->loadFile(name, (data[0] & 4) != 0);
    if (!loaded && std::vector<uint8_t>(vector.ram->getBuffer(), vector.ram->getBuffer() + 0x10000) != before)
        std::abort();
    recordingHost().clear();
    return 0;
}
