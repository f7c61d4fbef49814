// libFuzzer target of the PK8000's CAS loader: the input is a tape file,
// loaded without run into a 64 KiB memory. Whatever the file claims, the
// loader reads only its own bytes, writes nothing when it refuses the file
// and never writes a BASIC text past BASIC's room.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzScratchDir.h"
#include "bus/Ram.h"
#include "core/Emulation.h"
#include "machines/pk8000/Pk8000FileLoader.h"
#include "support/RecordingHost.h"

namespace {

constexpr int64_t masterHz = 240000000;
constexpr int basicRoomEnd = 0xEEFF;
constexpr uint8_t untouched = 0x5A;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzScratchDir scratch;
    const std::string fileName = scratch.write("file.cas", data, size);

    recordingHost().clear();
    {
        Emulation emulation(0, nullptr);
        emulation.setFrequency(masterHz);
        Ram memory(0x10000);
        memory.setName("fuzzMemory");
        uint8_t* bytes = memory.getBuffer();
        std::fill(bytes, bytes + 0x10000, untouched);
        Pk8000FileLoader loader;
        if (!loader.setProperty("addrSpace", PropertyValueList("fuzzMemory")))
            std::abort();

        Pk8000FileLoader::CasFile cas;
        const bool valid = Pk8000FileLoader::parseCas(data, static_cast<int>(size), cas);
        const bool loaded = loader.loadFile(fileName, false);
        if (loaded != valid)
            std::abort();
        const bool basic = valid && cas.kind == Pk8000FileLoader::KIND_BASIC;
        const bool written = std::any_of(bytes, bytes + 0x10000, [](uint8_t b) { return b != untouched; });
        if (!valid && written)
            std::abort();
        if (basic && std::any_of(bytes + basicRoomEnd, bytes + 0xF930, [](uint8_t b) { return b != untouched; }))
            std::abort();
    }
    recordingHost().clear();
    return 0;
}
