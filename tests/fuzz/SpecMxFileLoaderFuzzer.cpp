// libFuzzer target of the Specialist-MX's program-file loader: the first byte
// of the input is the length of the descriptor's text, which follows; the
// rest is the program (the .i80 body), which is also there as the Monitor
// image MON8000.BIN beside it. Loaded with and without a start into a RAM
// page and a RAM-disk page of 64 KiB. A refused load must leave both as they
// were; an accepted one may not write past the RAM-disk page.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzMemory.h"
#include "FuzzScratchDir.h"
#include "bus/AddrSpace.h"
#include "bus/AddrSpaceMapper.h"
#include "bus/Ram.h"
#include "core/Emulation.h"
#include "core/PropertyValueList.h"
#include "host/Pal.h"
#include "machines/spec/SpecMxFileLoader.h"
#include "support/RecordingHost.h"

using namespace fuzzmemory;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzScratchDir scratch;
    const size_t textSize = size ? std::min<size_t>(data[0], size - 1) : 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + (size ? 1 : 0), textSize);
    const uint8_t* body = data + (size ? 1 : 0) + textSize;
    const size_t bodySize = size - (size ? 1 : 0) - textSize;
    const std::string descriptor = scratch.write("prog.mx", text);
    scratch.write("prog.i80", body, bodySize);
    scratch.write("MON8000.BIN", body, bodySize);
    // A Monitor is looked for in the machine's directory, here the program's.
    palSetProgramDir(scratch.dirName());

    recordingHost().clear();
    {
        Emulation emulation(0, nullptr);
        emulation.setFrequency(2000000);
        Ram ram(memorySize), disk(memorySize);
        AddrSpace ramPage;
        ramPage.addRange(0, memorySize - 1, &ram, 0);
        AddrSpaceMapper mapper(2);
        mapper.setName("mapper");
        check(mapper.setPage(1, &ramPage));
        AddrSpace bus;
        bus.setName("bus");
        bus.addRange(0, memorySize - 1, &mapper, 0);
        disk.setName("disk");
        SpecMxFileLoader loader;
        check(loader.setProperty("addrSpace", PropertyValueList("bus")));
        check(loader.setProperty("ramDiskAddrSpace", PropertyValueList("disk")));
        check(loader.setProperty("pageMapper", PropertyValueList("mapper")));

        // Without a machine the start runs nothing, but copies the program.
        for (bool run : {false, true}) {
            fill(ram);
            fill(disk);
            mapper.setCurPage(0);
            if (!loader.loadFile(descriptor, run))
                check(isUntouched(ram) && isUntouched(disk));
        }
    }
    recordingHost().clear();
    return 0;
}
