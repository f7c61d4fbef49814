#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/ConfigReader.h"
#include "core/EmuObjectGroup.h"
#include "core/ObjectFactory.h"
#include "cpu/CpuZ80.h"
#include "devices/Dma8257.h"
#include "devices/Ppi8255.h"
#include "host/EmuWindow.h"
#include "host/GeneralSoundSource.h"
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
    {"CpuZ80", {}, isA<CpuZ80>},
    {"EmuObjectGroup", {}, isA<EmuObjectGroup>},
    {"EmuWindow", {}, isA<EmuWindow>},
    {"GeneralSoundSource", {}, isA<GeneralSoundSource>},
    {"Dma8257", {}, isA<Dma8257>},
    {"Ppi8255", {}, isA<Ppi8255>},
};

TEST(ObjectFactory, EveryNameCreatesItsClass)
{
    TestEmulation emulation;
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
