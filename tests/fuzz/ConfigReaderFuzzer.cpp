// libFuzzer target of the configuration reader. The input is up to four files,
// separated by lines "#---" (a comment, so every seed is itself a valid file):
// a.conf, b.conf, c.conf and d.conf in a temporary program directory, read
// from a.conf as the main file and as a machine's file.
//
// Every input is parsed statement by statement. It is also executed, creating
// objects and setting properties, when the only classes it names are the
// group and the bus classes, and it names no emulation-level object but
// "emulation" and none of the properties that start machines: the target
// fuzzes the reader, the numbers it hands the objects and the wiring of
// buses, not the devices the factory could build. Every bus it built is then
// read, written and, for address spaces, turned into direct pages, so that a
// bus wired into a loop shows.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bus/AddrSpace.h"
#include "core/AddressableDevice.h"
#include "core/ConfigReader.h"
#include "core/Emulation.h"
#include "core/ObjectFactory.h"
#include "core/ParentObject.h"
#include "host/Pal.h"
#include "FuzzScratchDir.h"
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


// Classes whose objects only hold memory or pass accesses on.
const char* const executedClasses[] = {
    "EmuObjectGroup", "AddrSpace", "AddrSpaceMapper", "AddrSpaceShifter", "AddrSpaceInverter", "NullSpace",
    "Ram", "Rom", "Splitter", "Translator", "PageSelector",
};
// Words that would start machines, read the command line or reach the
// emulation's own devices.
const char* const unexecutedWords[] = {"runPlatform", "processCmdLine", "config", "soundMixer", "wavReader"};

bool safeToExecute(std::string_view input)
{
    for (const char* word : unexecutedWords)
        if (input.find(word) != std::string_view::npos)
            return false;
    for (const std::string& className : ObjectFactory::instance().classNames()) {
        bool executed = false;
        for (const char* allowed : executedClasses)
            executed = executed || className == allowed;
        if (!executed && input.find(className) != std::string_view::npos)
            return false;
    }
    return true;
}

// Parses the file and answers the names of the objects it creates.
std::vector<std::string> parseOnly(const std::string& platformName)
{
    ConfigReader reader(fileNames[0], platformName);
    std::string className, objectName, propertyName;
    PropertyValueList values;
    std::vector<std::string> created;
    while (reader.getNextStatement(className, objectName, propertyName, values)) {
        if (!className.empty())
            created.push_back(objectName);
        values.clear();
    }
    return created;
}

void exerciseBus(AddressableDevice* device, int& pagesLeft)
{
    for (int addr : {0, 1, 0x7FFF, 0xFFFF, 0x10000, -1}) {
        device->writeByte(addr, 0x5A);
        device->readByte(addr);
    }
    // Building the pages walks every address: a few spaces are enough.
    if (auto* space = dynamic_cast<AddrSpace*>(device); space && pagesLeft > 0) {
        --pagesLeft;
        space->directReadPages();
        space->directWritePages();
    }
}

void exerciseBuses(const std::vector<std::string>& names, const std::string& prefix)
{
    int pagesLeft = 4;
    for (const std::string& name : names)
        if (auto* device = dynamic_cast<AddressableDevice*>(findEmuObject(prefix + name)))
            exerciseBus(device, pagesLeft);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzScratchDir programDir;
    palSetProgramDir(programDir.dirName() + "/");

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
        std::vector<std::string> created = parseOnly("");
        parseOnly("m");
        if (safeToExecute(input)) {
            FuzzOwner* machine = new FuzzOwner; // deleted with the emulation's object list
            machine->setName("m");
            ConfigReader(fileNames[0], "m").processConfigFile(machine);
            exerciseBuses(created, "m.");
            ConfigReader(fileNames[0], "").processConfigFile(&emulation);
            exerciseBuses(created, "");
        }
    }
    recordingHost().clear();
    return 0;
}
