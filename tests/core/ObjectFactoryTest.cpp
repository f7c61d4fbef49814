/*
 * Builds an object of each class name the factory lists and checks its real type and its given
 * name. The list comes from the registry at run time, while two tables hold the exceptions: names
 * that need parameters and names whose class is called otherwise. A second test keeps those tables
 * free of names that are not registered, and a third checks that near misses create nothing.
 */
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "bus/Ram.h"
#include "core/ConfigReader.h"
#include "core/ObjectFactory.h"
#include "cpu/Cpu8080.h"
#include "support/TestEmulation.h"

namespace {

// The parameters given to the creators that refuse to build without them;
// every other registered name is created with none.
const std::map<std::string, std::vector<std::string>> creationParams = {
    {"AddrSpaceMapper", {"4"}},
    {"AddrSpaceShifter", {"factoryTarget", "1"}},
    {"AddrSpaceInverter", {"factoryTarget"}},
    {"NullSpace", {"255"}},
    {"Ram", {"1024"}},
    {"Rom", {"no-such-file.rom", "1024"}},
    {"PeriodicInt8080", {"factoryCpu", "7", "50"}},
    {"Translator", {"factoryTarget"}},
    {"Ret8080Hook", {"0xF803"}},
    {"RkTapeInHook", {"0xFB98"}},
    {"RkTapeOutHook", {"0xFC46"}},
    {"MsxTapeInHeaderHook", {"0x00E1"}},
    {"MsxTapeInHook", {"0x00E4"}},
    {"MsxTapeOutHeaderHook", {"0x00EA"}},
    {"MsxTapeOutHook", {"0x00ED"}},
    {"RfsTapeInHeaderHook", {"0xF000"}},
    {"RfsTapeInHook", {"0xF003"}},
    {"RfsTapeOutHeaderHook", {"0xF006"}},
    {"RfsTapeOutHook", {"0xF009"}},
    {"CloseFileHook", {"0xF86C"}},
    {"Cpu8080StatusWordSpace", {"factoryCpu"}},
    {"ConfigRadioSelector", {"emulation", "vsync", "Vsync"}},
    {"ConfigTab", {"Page"}},
    {"FdImage", {"80", "2", "5", "1024"}},
    {"RamDisk", {"4", "65536"}},
    {"RkRomDisk", {"no-such-romdisk.bin"}},
    {"RkSdController", {"no-such-sd-dir"}},
    {"ApogeyRomDisk", {"no-such-romdisk.bin"}},
    {"Covox", {"8"}},
    {"SpecVideoRam", {"0x3000"}},
};

// Every name creates the class of the same name but these.
const std::map<std::string, std::string> classOfName = {
    {"ConfigTab", "EmuConfigTab"},
    {"ConfigRadioSelector", "EmuConfigRadioSelector"},
    {"RkKeybLayout", "RkKbdLayout"},
};

// Gives the readable name of the object's dynamic type. EmuObject is polymorphic, so typeid on the
// reference sees the derived class, not EmuObject.
std::string classNameOf(const EmuObject& object)
{
    int status = 0;
    // With a null buffer the function allocates the result with malloc, so it has to be released
    // with free, not delete.
    char* name = abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status);
    std::string result = status == 0 ? name : typeid(object).name();
    // The text is already copied into result. After a failed demangling the pointer is null, which
    // free ignores.
    std::free(name);
    return result;
}

// The names come from the factory itself, as every subsystem and machine
// folder registered them, so a class added anywhere is tested here.
TEST(ObjectFactory, EveryRegisteredNameCreatesItsClass)
{
    // The shipped master clock, which every device's clock divides.
    TestEmulation emulation(240000000);
    // Objects that creation parameters name.
    Ram target(16);
    // Both names must be in place before the loop, since rows such as AddrSpaceInverter and
    // PeriodicInt8080 refer to these objects by name.
    target.setName("factoryTarget");
    Cpu8080 cpu;
    cpu.setName("factoryCpu");
    for (const std::string& className : ObjectFactory::instance().classNames()) {
        PropertyValueList params;
        auto given = creationParams.find(className);
        if (given != creationParams.end())
            for (const std::string& param : given->second)
                params.addValue(param);
        EmuObject* object = createObject(className, "made", params);
        // An assertion, because the lines after it dereference the object.
        ASSERT_NE(object, nullptr) << className << " (a creator that needs parameters has a row in creationParams)";
        auto other = classOfName.find(className);
        EXPECT_EQ(classNameOf(*object), other == classOfName.end() ? className : other->second);
        EXPECT_EQ(object->getName(), "made");
        // The caller owns what createObject returns. Deleting it here also keeps two objects
        // called "made" from existing at once.
        delete object;
    }
}

TEST(ObjectFactory, TheTablesHereNameOnlyRegisteredClasses)
{
    for (const auto& row : creationParams)
        EXPECT_TRUE(ObjectFactory::instance().isRegistered(row.first)) << row.first;
    for (const auto& row : classOfName)
        EXPECT_TRUE(ObjectFactory::instance().isRegistered(row.first)) << row.first;
}

TEST(ObjectFactory, UnknownNamesCreateNothing)
{
    TestEmulation emulation;
    PropertyValueList params;
    // Wrong case, a trailing space and an empty name must all miss, so the lookup is exact.
    for (const char* name : {"emuObjectGroup", "EMUOBJECTGROUP", "EmuObjectGroup ", "", "NoSuchClass"}) {
        EXPECT_FALSE(ObjectFactory::instance().isRegistered(name)) << name;
        EXPECT_EQ(createObject(name, "x", params), nullptr) << name;
    }
}

} // namespace
