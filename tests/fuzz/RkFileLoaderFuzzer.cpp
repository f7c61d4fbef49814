// libFuzzer target of the RK tape-file loader: the input is a program file,
// loaded into a 64 KiB memory with and without a start. A file the loader
// refuses must leave the memory as it was; one it takes may change only the
// bytes of its block, to the file's bytes. The block parser is also asked
// for the rest of a multi-block file, which must lie within the file.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bus/AddrSpace.h"
#include "bus/Ram.h"
#include "core/Emulation.h"
#include "core/PropertyValueList.h"
#include "devices/RkFileLoader.h"
#include "FuzzMemory.h"
#include "FuzzScratchDir.h"
#include "support/RecordingHost.h"

namespace {

using namespace fuzzmemory;

void checkMemory(const Ram& ram, bool loaded, const RkFileLoader::Block& block, const uint8_t* data)
{
    checkBlock(ram, loaded, block.start, block.end, data, block.dataOffset);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzScratchDir scratch;
    const std::string fileName = scratch.write("program.rk", data, size);

    recordingHost().clear();
    {
        Emulation emulation(0, nullptr);
        emulation.setFrequency(16000000);
        Ram ram(memorySize);
        AddrSpace bus;
        bus.setName("bus");
        bus.addRange(0, memorySize - 1, &ram, 0);
        RkFileLoader loader;
        check(loader.setProperty("addrSpace", PropertyValueList("bus")));
        check(loader.setProperty("allowMultiblock", PropertyValueList("yes")));

        const int length = static_cast<int>(size);
        RkFileLoader::Block block;
        bool parsed = RkFileLoader::parseBlock(data, length, false, block);
        RkFileLoader::Block multiblock;
        check(RkFileLoader::parseBlock(data, length, true, multiblock) == parsed);
        if (parsed) {
            check(block.dataOffset >= 4 && block.dataOffset <= 5);
            check(block.start > block.end || block.dataOffset + block.end - block.start + 1 <= length);
            check(multiblock.remaining >= 0 && multiblock.remaining <= length);
        }

        // Without a machine the start runs nothing; the memory is checked the same.
        for (bool run : {false, true}) {
            fill(ram);
            bool loaded = loader.loadFile(fileName, run);
            check(loaded == parsed);
            checkMemory(ram, loaded, block, data);
        }
    }
    recordingHost().clear();
    return 0;
}
