// Every machine that kadmi.conf declares has its settings page: each group is
// bound to an object of the machine, every item is a value the property takes
// and reads back, the property's value is one of the items, and the option
// file that the page saves is read at the machine's next start. The firmware
// plays no part, so every machine is checked without it.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/EmuConfig.h"
#include "core/EmuConfigRadioSelector.h"
#include "core/EmuConfigTab.h"
#include "machines/ShippedMachine.h"

using namespace machinetest;

namespace {

// The machines as kadmi.conf declares them, read by an emulation of its own.
std::vector<PlatformEntry> declaredMachines()
{
    ShippedMachine program;
    program.prepare("rk86", {});
    program.start({"-rk86"});
    return program.emulation->getConfig()->getPlatforms();
}

EmuConfigTab* pageOf(const ShippedMachine& program)
{
    for (EmuObject* child : program.machine->getChildren())
        if (auto* tab = dynamic_cast<EmuConfigTab*>(child))
            return tab;
    return nullptr;
}

std::vector<EmuConfigRadioSelector*> groupsOf(EmuConfigTab* page)
{
    std::vector<EmuConfigRadioSelector*> groups;
    for (const auto& [column, control] : page->getControls())
        if (auto* group = dynamic_cast<EmuConfigRadioSelector*>(control))
            groups.push_back(group);
    return groups;
}

// The option file's full path, as the page told the host.
std::string optionFileOf(const EmuConfigTab* page)
{
    std::string call = "palSetConfigTabOptFileName " + std::to_string(page->getTabId()) + " ";
    for (const std::string& recorded : recordingHost().calls)
        if (recorded.rfind(call, 0) == 0)
            return recorded.substr(call.size());
    return std::string();
}

TEST(SettingsPages, EveryMachineHasItsPageAndReadsItsOptionFileBack)
{
    std::vector<PlatformEntry> machines = declaredMachines();
    ASSERT_FALSE(machines.empty());
    for (const PlatformEntry& entry : machines) {
        SCOPED_TRACE(entry.objName);
        std::string family = entry.configFile.substr(0, entry.configFile.find('/'));
        ShippedMachine program;
        ASSERT_NO_FATAL_FAILURE(program.prepare(family, {}));
        ASSERT_NO_FATAL_FAILURE(program.start({"-" + entry.cmdLineOption}));
        // The reader's messages, which all begin so; the missing firmware's do not.
        EXPECT_FALSE(contains(recordingHost().log(), "File ")) << recordingHost().log();
        EmuConfigTab* page = pageOf(program);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(program.machine->getConfigTabId(), page->getTabId());
        std::string optionFile = optionFileOf(page);
        EXPECT_EQ(optionFile.rfind(program.dir.string() + "/" + family + "/", 0), 0u) << optionFile;
        std::vector<EmuConfigRadioSelector*> groups = groupsOf(page);
        EXPECT_GE(groups.size(), 6u);

        // Each group's object, its items, and the item the page starts with;
        // the option file then asks for another item of every group.
        std::string options;
        std::map<std::string, std::string> saved; // objName.propName -> value
        for (EmuConfigRadioSelector* group : groups) {
            SCOPED_TRACE(group->getCaption());
            EmuObject* object = findEmuObject(group->getObjName());
            ASSERT_NE(object, nullptr) << group->getObjName();
            EXPECT_EQ(group->getObjName().rfind(program.machine->getName() + ".", 0), 0u);
            const std::vector<RadioSelectorItem>& items = group->getItems();
            ASSERT_GE(items.size(), 2u);
            int selected = 0;
            for (const RadioSelectorItem& item : items)
                selected += item.selected;
            EXPECT_EQ(selected, 1) << "the property's value is one item";

            std::string before = object->getPropertyValue(group->getPropName());
            for (const RadioSelectorItem& item : items) {
                EXPECT_TRUE(object->setProperty(group->getPropName(), PropertyValueList(item.value))) << item.value;
                EXPECT_EQ(object->getPropertyValue(group->getPropName()), item.value);
            }
            object->setProperty(group->getPropName(), PropertyValueList(before));
            for (const RadioSelectorItem& item : items) {
                if (item.selected)
                    continue;
                std::string objName = group->getObjName();
                options += objName.substr(objName.rfind('.') + 1) + "." + group->getPropName() + " = " +
                           item.value + "\n";
                saved[objName + "." + group->getPropName()] = item.value;
                break;
            }
        }

        std::ofstream(optionFile, std::ios::binary) << options;
        ASSERT_NO_FATAL_FAILURE(program.start({"-" + entry.cmdLineOption}));
        page = pageOf(program);
        ASSERT_NE(page, nullptr);
        for (EmuConfigRadioSelector* group : groupsOf(page)) {
            SCOPED_TRACE(group->getCaption());
            const std::string& value = saved[group->getObjName() + "." + group->getPropName()];
            EXPECT_EQ(findEmuObject(group->getObjName())->getPropertyValue(group->getPropName()), value);
            for (const RadioSelectorItem& item : group->getItems())
                EXPECT_EQ(item.selected, item.value == value) << item.value << ": shown from the start";
        }
    }
}

} // namespace
