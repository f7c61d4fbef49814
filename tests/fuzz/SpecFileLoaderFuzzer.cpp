// libFuzzer target of the Specialist's program-file loader: the input is a
// .rks file, loaded without being started into 64 KiB of memory.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bus/Ram.h"
#include "core/Emulation.h"
#include "machines/spec/SpecFileLoader.h"
#include "support/RecordingHost.h"

namespace {

class ScratchFile {
public:
    ScratchFile()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kadmi-fuzz-rks-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        dir = pattern;
        name = (dir / "program.rks").string();
    }
    ~ScratchFile()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    void write(const uint8_t* data, size_t size) const
    {
        std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    std::filesystem::path dir;
    std::string name;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScratchFile file;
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
