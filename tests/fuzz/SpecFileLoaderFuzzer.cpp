// libFuzzer target of the Specialist's program-file loader: the input is a
// .rks file, loaded into a 64 KiB memory with and without a start. A file the
// loader refuses must leave the memory as it was; one it takes may change
// only the bytes of its block, to the file's bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzMemory.h"
#include "FuzzScratchDir.h"
#include "bus/AddrSpace.h"
#include "bus/Ram.h"
#include "core/Emulation.h"
#include "core/PropertyValueList.h"
#include "machines/spec/SpecFileLoader.h"
#include "support/RecordingHost.h"

using namespace fuzzmemory;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzScratchDir scratch;
    const std::string fileName = scratch.write("program.rks", data, size);

    recordingHost().clear();
    {
        Emulation emulation(0, nullptr);
        emulation.setFrequency(2000000);
        Ram ram(memorySize);
        AddrSpace bus;
        bus.setName("bus");
        bus.addRange(0, memorySize - 1, &ram, 0);
        SpecFileLoader loader;
        check(loader.setProperty("addrSpace", PropertyValueList("bus")));

        const int length = static_cast<int>(size);
        SpecFileLoader::Program program;
        bool parsed = SpecFileLoader::parse(data, length, program);
        if (parsed)
            check(program.start > program.end || program.dataOffset + program.end - program.start + 1 <= length);

        // Without a machine the start runs nothing; the memory is checked the same.
        for (bool run : {false, true}) {
            fill(ram);
            bool loaded = loader.loadFile(fileName, run);
            check(loaded == parsed);
            checkBlock(ram, loaded, program.start, program.end, data, program.dataOffset);
        }
    }
    recordingHost().clear();
    return 0;
}
