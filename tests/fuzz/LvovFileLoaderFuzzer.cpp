// libFuzzer target of the Lvov file loader: the input is a program file
// (tape file, CAS file or dump), loaded with and without a start into a
// 64 KiB memory that holds the ROM's bytes the loader relies on, a video
// memory and an I/O bus, with multi-block files allowed and a tape
// redirector. A file the loader refuses must leave both memories as they
// were; one it takes must load the same way every time.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bus/AddrSpace.h"
#include "bus/Ram.h"
#include "core/Emulation.h"
#include "core/PropertyValueList.h"
#include "devices/TapeRedirector.h"
#include "FuzzScratchDir.h"
#include "machines/lvov/LvovFileLoader.h"
#include "support/RecordingHost.h"

namespace {

constexpr int memorySize = 0x10000;
constexpr int videoSize = 0x4000;
constexpr uint8_t untouched = 0x5A;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Memory as a machine at BASIC's prompt holds it: the ROM's bytes and the
// start of the program text (1723).
void prepare(Ram& ram, Ram& video)
{
    uint8_t* memory = ram.getBuffer();
    std::fill(memory, memory + memorySize, untouched);
    for (int i = 0; i < LvovFileLoader::romPlaceCount; ++i) {
        const LvovFileLoader::RomPlace& place = LvovFileLoader::romPlaces[i];
        std::copy(place.bytes, place.bytes + place.count, memory + place.addr);
    }
    memory[0x0243] = 0x23;
    memory[0x0244] = 0x17;
    std::fill(video.getBuffer(), video.getBuffer() + videoSize, untouched);
}

std::vector<uint8_t> contents(const Ram& ram, const Ram& video)
{
    std::vector<uint8_t> bytes(ram.getBuffer(), ram.getBuffer() + memorySize);
    bytes.insert(bytes.end(), video.getBuffer(), video.getBuffer() + videoSize);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzScratchDir scratch;
    recordingHost().clear();
    {
        Emulation emulation(0, nullptr);
        emulation.setFrequency(16000000);
        Ram ram(memorySize);
        Ram video(videoSize);
        AddrSpace bus;
        bus.setName("bus");
        bus.addRange(0, memorySize - 1, &ram, 0);
        video.setName("video");
        AddrSpace ports; // nothing on it: writes go nowhere
        ports.setName("ports");
        TapeRedirector tape;
        tape.setName("tape");
        check(tape.setProperty("mode", PropertyValueList("r")));
        LvovFileLoader loader;
        check(loader.setProperty("addrSpace", PropertyValueList("bus")));
        check(loader.setProperty("videoAddrSpace", PropertyValueList("video")));
        check(loader.setProperty("ioAddrSpace", PropertyValueList("ports")));
        check(loader.setProperty("tapeRedirector", PropertyValueList("tape")));
        check(loader.setProperty("allowMultiblock", PropertyValueList("yes")));

        // The name decides the chain: a .lvt file hands on its successor.
        for (const char* name : {"program.lvt", "program.cas"}) {
            const std::string fileName = scratch.write(name, data, size);
            for (bool run : {false, true}) {
                prepare(ram, video);
                const std::vector<uint8_t> before = contents(ram, video);
                const bool loaded = loader.loadFile(fileName, run);
                const std::vector<uint8_t> after = contents(ram, video);
                if (!loaded)
                    check(after == before);
                prepare(ram, video);
                tape.closeFile();
                check(loader.loadFile(fileName, run) == loaded);
                check(contents(ram, video) == after);
                tape.closeFile();
            }
        }
    }
    recordingHost().clear();
    return 0;
}
