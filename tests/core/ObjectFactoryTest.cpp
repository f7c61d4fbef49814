#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/ConfigReader.h"
#include "core/EmuConfigRadioSelector.h"
#include "core/EmuConfigTab.h"
#include "core/EmuObjectGroup.h"
#include "core/ObjectFactory.h"
#include "bus/AddrSpace.h"
#include "bus/AddrSpaceInverter.h"
#include "bus/AddrSpaceMapper.h"
#include "bus/AddrSpaceShifter.h"
#include "bus/NullSpace.h"
#include "bus/PageSelector.h"
#include "bus/PeriodicInt8080.h"
#include "bus/Ram.h"
#include "bus/Rom.h"
#include "bus/Splitter.h"
#include "bus/Translator.h"
#include "cpu/Cpu8080.h"
#include "cpu/Cpu8080StatusWordSpace.h"
#include "cpu/CpuZ80.h"
#include "cpu/Ret8080Hook.h"
#include "devices/CloseFileHook.h"
#include "devices/Crt8275.h"
#include "devices/Dma8257.h"
#include "devices/MsxTapeInHeaderHook.h"
#include "devices/MsxTapeInHook.h"
#include "devices/MsxTapeOutHeaderHook.h"
#include "devices/MsxTapeOutHook.h"
#include "devices/Ppi8255.h"
#include "devices/RfsTapeInHeaderHook.h"
#include "devices/RfsTapeInHook.h"
#include "devices/RfsTapeOutHeaderHook.h"
#include "devices/RfsTapeOutHook.h"
#include "devices/RkFileLoader.h"
#include "devices/RkKbdLayout.h"
#include "devices/RkTapeInHook.h"
#include "devices/RkTapeOutHook.h"
#include "devices/TapeRedirector.h"
#include "host/EmuWindow.h"
#include "host/GeneralSoundSource.h"
#include "machines/rk86/Rk86Core.h"
#include "machines/rk86/Rk86Renderer.h"
#include "machines/rk86/RkKeyboard.h"
#include "machines/rk86/RkPpi8255Circuit.h"
#include "support/TestEmulation.h"

namespace {

template <class T>
bool isA(EmuObject* object)
{
    return dynamic_cast<T*>(object) != nullptr;
}

// Every class name the factory knows, with parameters it accepts and the class
// it must create. Add one row per registered name.
struct FactoryRow {
    const char* className;
    std::vector<std::string> params;
    bool (*createsExpectedClass)(EmuObject*);
};

const FactoryRow factoryTable[] = {
    {"AddrSpace", {}, isA<AddrSpace>},
    {"AddrSpaceMapper", {"4"}, isA<AddrSpaceMapper>},
    {"AddrSpaceShifter", {"factoryTarget", "1"}, isA<AddrSpaceShifter>},
    {"AddrSpaceInverter", {"factoryTarget"}, isA<AddrSpaceInverter>},
    {"NullSpace", {"255"}, isA<NullSpace>},
    {"Ram", {"1024"}, isA<Ram>},
    {"Rom", {"no-such-file.rom", "1024"}, isA<Rom>},
    {"PeriodicInt8080", {"factoryCpu", "7", "50"}, isA<PeriodicInt8080>},
    {"PageSelector", {}, isA<PageSelector>},
    {"Splitter", {}, isA<Splitter>},
    {"Translator", {"factoryTarget"}, isA<Translator>},
    {"Cpu8080", {}, isA<Cpu8080>},
    {"Ret8080Hook", {"0xF803"}, isA<Ret8080Hook>},
    {"Cpu8080StatusWordSpace", {"factoryCpu"}, isA<Cpu8080StatusWordSpace>},
    {"ConfigRadioSelector", {"emulation", "vsync", "Vsync"}, isA<EmuConfigRadioSelector>},
    {"ConfigTab", {"Page"}, isA<EmuConfigTab>},
    {"CpuZ80", {}, isA<CpuZ80>},
    {"EmuObjectGroup", {}, isA<EmuObjectGroup>},
    {"EmuWindow", {}, isA<EmuWindow>},
    {"GeneralSoundSource", {}, isA<GeneralSoundSource>},
    {"Crt8275", {}, isA<Crt8275>},
    {"Dma8257", {}, isA<Dma8257>},
    {"Ppi8255", {}, isA<Ppi8255>},
    {"RkKbdLayout", {}, isA<RkKbdLayout>},
    {"RkKeybLayout", {}, isA<RkKbdLayout>},
    {"RkFileLoader", {}, isA<RkFileLoader>},
    {"TapeRedirector", {}, isA<TapeRedirector>},
    {"RkTapeInHook", {"0xFB98"}, isA<RkTapeInHook>},
    {"RkTapeOutHook", {"0xFC46"}, isA<RkTapeOutHook>},
    {"MsxTapeInHeaderHook", {"0x00E1"}, isA<MsxTapeInHeaderHook>},
    {"MsxTapeInHook", {"0x00E4"}, isA<MsxTapeInHook>},
    {"MsxTapeOutHeaderHook", {"0x00EA"}, isA<MsxTapeOutHeaderHook>},
    {"MsxTapeOutHook", {"0x00ED"}, isA<MsxTapeOutHook>},
    {"RfsTapeInHeaderHook", {"0xF000"}, isA<RfsTapeInHeaderHook>},
    {"RfsTapeInHook", {"0xF003"}, isA<RfsTapeInHook>},
    {"RfsTapeOutHeaderHook", {"0xF006"}, isA<RfsTapeOutHeaderHook>},
    {"RfsTapeOutHook", {"0xF009"}, isA<RfsTapeOutHook>},
    {"CloseFileHook", {"0xF86C"}, isA<CloseFileHook>},
    {"Rk86Core", {}, isA<Rk86Core>},
    {"Rk86Renderer", {}, isA<Rk86Renderer>},
    {"RkKeyboard", {}, isA<RkKeyboard>},
    {"RkPpi8255Circuit", {}, isA<RkPpi8255Circuit>},
};

TEST(ObjectFactory, EveryNameCreatesItsClass)
{
    TestEmulation emulation;
    // Objects that creation parameters name.
    Ram target(16);
    target.setName("factoryTarget");
    Cpu8080 cpu;
    cpu.setName("factoryCpu");
    for (const FactoryRow& row : factoryTable) {
        PropertyValueList params;
        for (const std::string& param : row.params)
            params.addValue(param);
        EmuObject* object = createObject(row.className, "made", params);
        ASSERT_NE(object, nullptr) << row.className;
        EXPECT_TRUE(row.createsExpectedClass(object)) << row.className;
        EXPECT_EQ(object->getName(), "made");
        delete object;
    }
}

TEST(ObjectFactory, EveryRegisteredNameHasARow)
{
    std::set<std::string> rows;
    for (const FactoryRow& row : factoryTable)
        rows.insert(row.className);
    for (const std::string& name : ObjectFactory::instance().classNames())
        EXPECT_TRUE(rows.count(name)) << "no row in factoryTable for " << name;
    EXPECT_EQ(rows.size(), std::size(factoryTable)) << "a name is listed twice";
}

TEST(ObjectFactory, UnknownNamesCreateNothing)
{
    TestEmulation emulation;
    PropertyValueList params;
    for (const char* name : {"emuObjectGroup", "EMUOBJECTGROUP", "EmuObjectGroup ", "", "NoSuchClass"}) {
        EXPECT_FALSE(ObjectFactory::instance().isRegistered(name)) << name;
        EXPECT_EQ(createObject(name, "x", params), nullptr) << name;
    }
}

} // namespace
