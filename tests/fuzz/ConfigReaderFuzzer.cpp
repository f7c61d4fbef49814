// libFuzzer target of the configuration reader. The input is up to four files,
// separated by lines "#---" (a comment, so every seed is itself a valid file):
// a.conf, b.conf, c.conf and d.conf in a temporary program directory, read
// from a.conf as the main file and as a machine's file.
//
// Every input is parsed statement by statement. It is also executed, creating
// objects and setting properties, when it names no class but EmuObjectGroup
// and no emulation-level object: the target fuzzes the reader, not the
// devices the factory could build.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/ConfigReader.h"
#include "core/Emulation.h"
#include "core/ObjectFactory.h"
#include "core/ParentObject.h"
#include "host/Pal.h"
#include "support/RecordingHost.h"

namespace {

constexpr std::string_view fileSeparator = "\n#---\n";
const char* const fileNames[] = {"a.conf", "b.conf", "c.conf", "d.conf"};

// The machine that a machine's file would fill: it keeps its children and
// accepts every property of "platform".
class FuzzOwner : public ParentObject {
public:
    void addChild(EmuObject* child) override { children.push_back(child); }
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override
    {
        return EmuObject::setProperty(propertyName, values) || propertyName != "refuse";
    }
    std::vector<EmuObject*> children; // deleted with the emulation's object list
};

class ProgramDir {
public:
    ProgramDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kadmi-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        dir = pattern;
        palSetProgramDir(dir.string() + "/");
    }
    ~ProgramDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    void write(const std::string& name, std::string_view text) const
    {
        std::ofstream(dir / name, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    }

private:
    std::filesystem::path dir;
};

bool safeToExecute(std::string_view input)
{
    if (input.find("emulation") != std::string_view::npos)
        return false;
    for (const std::string& className : ObjectFactory::instance().classNames())
        if (className != "EmuObjectGroup" && input.find(className) != std::string_view::npos)
            return false;
    return true;
}

void parseOnly(const std::string& platformName)
{
    ConfigReader reader(fileNames[0], platformName);
    std::string className, objectName, propertyName;
    PropertyValueList values;
    while (reader.getNextStatement(className, objectName, propertyName, values))
        values.clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ProgramDir programDir;

    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view rest = input;
    for (const char* name : fileNames) {
        size_t end = rest.find(fileSeparator);
        programDir.write(name, rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + fileSeparator.size());
    }

    recordingHost().clear();
    {
        Emulation emulation(0, nullptr);
        emulation.setFrequency(16000000);
        parseOnly("");
        parseOnly("m");
        if (safeToExecute(input)) {
            FuzzOwner* machine = new FuzzOwner; // deleted with the emulation's object list
            machine->setName("m");
            ConfigReader(fileNames[0], "m").processConfigFile(machine);
            ConfigReader(fileNames[0], "").processConfigFile(&emulation);
        }
    }
    recordingHost().clear();
    return 0;
}
