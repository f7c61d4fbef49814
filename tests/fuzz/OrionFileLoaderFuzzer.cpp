// libFuzzer target of the Orion program-file loader: the input is a program
// file, loaded onto a 64 KiB RAM disk without a start and into a 64 KiB
// memory with one. A file the loader refuses must leave both as they were;
// one it takes may change only the bytes of its record on the RAM disk (and
// the end mark after it), or only the bytes of its program in memory, to the
// file's bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bus/Ram.h"
#include "core/Emulation.h"
#include "core/PropertyValueList.h"
#include "machines/orion/OrionFileLoader.h"
#include "FuzzMemory.h"
#include "FuzzScratchDir.h"
#include "support/RecordingHost.h"

namespace {

using namespace fuzzmemory;

void checkRamDisk(const Ram& disk, const uint8_t* record, int size)
{
    for (int a = 0; a < memorySize; ++a) {
        const uint8_t expected = a < size ? record[a] : a == size ? 0xFF : untouched;
        check(disk.getBuffer()[a] == expected);
    }
}

void checkProgram(const Ram& memory, const uint8_t* program, int address, int length)
{
    for (int a = 0; a < memorySize; ++a) {
        const int index = (a - address + memorySize) % memorySize;
        check(memory.getBuffer()[a] == (index < length ? program[index] : untouched));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzScratchDir scratch;
    const std::string fileName = scratch.write("program.bru", data, size);

    recordingHost().clear();
    {
        Emulation emulation(0, nullptr);
        emulation.setFrequency(16000000);
        Ram memory(memorySize), disk(memorySize);
        memory.setName("memory");
        disk.setName("disk");
        OrionFileLoader loader;
        check(loader.setProperty("addrSpace", PropertyValueList("memory")));
        check(loader.setProperty("ramDiskAddrSpace", PropertyValueList("disk")));

        const int length = static_cast<int>(size);
        OrionFileLoader::Record record;
        const bool parsed = OrionFileLoader::parseRecord(data, length, record);
        if (parsed) {
            check(record.offset == 0 || record.offset == 77);
            check(record.size >= 16 + record.length && record.offset + record.size <= length);
        }

        // Without a machine the start runs nothing; the memories are checked the same.
        for (bool run : {false, true}) {
            fill(memory);
            fill(disk);
            const bool loaded = loader.loadFile(fileName, run);
            check(loaded == parsed);
            if (!loaded) {
                check(isUntouched(memory) && isUntouched(disk));
            } else if (run) {
                check(isUntouched(disk));
                checkProgram(memory, data + record.offset + 16, record.address, record.length);
            } else {
                check(isUntouched(memory));
                checkRamDisk(disk, data + record.offset, record.size);
            }
        }
    }
    recordingHost().clear();
    return 0;
}
