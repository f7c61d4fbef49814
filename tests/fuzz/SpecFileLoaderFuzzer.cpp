// libFuzzer target of the Specialist's program-file loader: the input is a
// .rks file, loaded without being started into 64 KiB of memory.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzInputFile.h"
#include "bus/Ram.h"
#include "core/Emulation.h"
#include "machines/spec/SpecFileLoader.h"
#include "support/RecordingHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzInputFile file("program.rks");
    file.write(data, size);

    recordingHost().clear();
    {
        Emulation emulation(0, nullptr);
        emulation.setFrequency(2000000);
        Ram ram(0x10000);
        ram.setName("ram");
        SpecFileLoader loader;
        if (!loader.setProperty("addrSpace", PropertyValueList("ram")))
            std::abort();
        loader.loadFile(file.name, false);
    }
    recordingHost().clear();
    return 0;
}
