/*
 * Exercises the settings pages: tabs, radio selectors placed on them, and the configuration object
 * that lists machines and file extensions. Most tests set properties the way a configuration file
 * would, then compare the objects' state and the log of calls that reached the recording host. The
 * log is shared and kept in order, so whole sequences can be compared. Where a tab number appears
 * in an expected call, it is taken from the tab itself.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/EmuConfig.h"
#include "core/EmuConfigRadioSelector.h"
#include "core/EmuConfigTab.h"
#include "core/EmuObjectGroup.h"
#include "core/ObjectFactory.h"
#include "host/Pal.h"
#include "support/PropertyValues.h"
#include "support/TestEmulation.h"

namespace {

class SettingsModel : public testing::Test {
protected:
    // Runs after the emulation member has been built, so calls recorded during its construction
    // are dropped and the log starts empty for the test body.
    void SetUp() override { recordingHost().calls.clear(); }
    EmuConfig* config() { return emulation->getConfig(); }
    const std::vector<std::string>& calls() { return recordingHost().calls; }

    TestEmulation emulation;
};

TEST_F(SettingsModel, TabsAreNumberedForTheWholeRunAndNeverReused)
{
    auto first = std::make_unique<EmuConfigTab>("First");
    // The first number depends on how many tabs earlier tests made, so the rest is checked
    // relative to it.
    int id = first->getTabId();
    EXPECT_GE(id, 1);
    auto second = std::make_unique<EmuConfigTab>("Second");
    EXPECT_EQ(second->getTabId(), id + 1);
    // Destroying a tab takes its page away from the front end. The next tab has the same caption
    // and the number is free again, yet it gets id + 2.
    first.reset();
    auto third = std::make_unique<EmuConfigTab>("First");
    EXPECT_EQ(third->getTabId(), id + 2);

    std::vector<std::string> expected{
        "palAddConfigTab " + std::to_string(id) + " First",
        "palAddConfigTab " + std::to_string(id + 1) + " Second",
        "palRemoveConfigTab " + std::to_string(id),
        "palAddConfigTab " + std::to_string(id + 2) + " First",
    };
    EXPECT_EQ(calls(), expected);
}

TEST_F(SettingsModel, FactoryBuildsTabsAndSelectorsFromTheirParameters)
{
    // The factory hands over ownership. The casts check the concrete type, and they also fail if
    // nothing was created.
    std::unique_ptr<EmuObject> tab(ObjectFactory::instance().create("ConfigTab", valueList({"Machine"})));
    ASSERT_NE(dynamic_cast<EmuConfigTab*>(tab.get()), nullptr);
    std::unique_ptr<EmuObject> selector(
        ObjectFactory::instance().create("ConfigRadioSelector", valueList({"emulation", "vsync", "Vsync"})));
    auto* radio = dynamic_cast<EmuConfigRadioSelector*>(selector.get());
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(radio->getObjName(), "emulation");
    EXPECT_EQ(radio->getPropName(), "vsync");
    EXPECT_EQ(radio->getCaption(), "Vsync");
    // Missing parameters are empty texts, not a refusal.
    std::unique_ptr<EmuObject> bare(ObjectFactory::instance().create("ConfigRadioSelector", PropertyValueList()));
    EXPECT_NE(dynamic_cast<EmuConfigRadioSelector*>(bare.get()), nullptr);
}

TEST_F(SettingsModel, AddControlTakesColumnsOneToThreeAndOnlyControls)
{
    EmuConfigTab tab("Page");
    EmuConfigRadioSelector selector("emulation", "debugSwapF5F9", "Swap");
    // addControl finds its control by object name, so the selector needs one.
    selector.setName("swap");
    // The group can be found by name but is no control, so its row tests the type check and not
    // the lookup.
    EmuObjectGroup notAControl;
    notAControl.setName("group");

    // 0 and 4 lie just outside the columns 1 to 3. A missing control name is refused, while a
    // value after the second is ignored.
    const struct {
        std::initializer_list<const char*> values;
        bool accepted;
    } cases[] = {
        {{"0", "swap"}, false}, {{"4", "swap"}, false},     {{"x", "swap"}, false},
        {{"", "swap"}, false},  {{"-1", "swap"}, false},    {{"1", "nothing"}, false},
        {{"2", "group"}, false}, {{"1"}, false},            {{"1", "swap"}, true},
        {{"3", "swap"}, true},  {{"2", "swap", "extra"}, true},
    };
    for (const auto& c : cases) {
        // The row with a single value has no values[1]; the list answers the empty value there, so
        // the message can still be built.
        PropertyValueList values = valueList(c.values);
        EXPECT_EQ(tab.setProperty("addControl", values), c.accepted) << values[0].asString() << " " << values[1].asString();
    }
    // One selector may be placed several times, and the entries keep the order of adding, not of
    // columns: 1, 3, 2. The refused rows leave no entry.
    ASSERT_EQ(tab.getControls().size(), 3u);
    EXPECT_EQ(tab.getControls()[1].first, 3);
    std::string id = std::to_string(tab.getTabId());
    // Refused rows make no host call either. The last number is the selector's item count, 0 here.
    std::vector<std::string> expected{
        "palAddConfigTab " + id + " Page",
        "palAddConfigRadioSelector " + id + " 1 Swap emulation debugSwapF5F9 0",
        "palAddConfigRadioSelector " + id + " 3 Swap emulation debugSwapF5F9 0",
        "palAddConfigRadioSelector " + id + " 2 Swap emulation debugSwapF5F9 0",
    };
    EXPECT_EQ(calls(), expected);
}

TEST_F(SettingsModel, ItemsAreSelectedByTheBoundPropertyWhenAdded)
{
    // The bound property reads "yes" at this point, and an item is selected when its value equals
    // that text.
    EmuConfigRadioSelector selector("emulation", "debugSwapF5F9", "Swap");
    EXPECT_TRUE(selector.setProperty("addItem", valueList({"yes", "Swapped"})));
    EXPECT_TRUE(selector.setProperty("addItem", valueList({"no", "Plain"})));
    // Values need not be unique: a second "yes" is kept as an item of its own and is selected too.
    EXPECT_TRUE(selector.setProperty("addItem", valueList({"yes", "Again", "ignored"})));
    // Case matters: "Yes" is not the property's value.
    EXPECT_TRUE(selector.setProperty("addItem", valueList({"Yes", "Capital"})));
    // An item needs both a value and a caption, and the value must not be empty. Unknown property
    // names are refused.
    EXPECT_FALSE(selector.setProperty("addItem", valueList({"yes"})));
    EXPECT_FALSE(selector.setProperty("addItem", valueList({"", "Empty value"})));
    EXPECT_FALSE(selector.setProperty("addItems", valueList({"no", "Plain"})));

    const std::vector<RadioSelectorItem>& items = selector.getItems();
    // The four accepted calls gave four items; the refused ones added nothing.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].value, "yes");
    EXPECT_EQ(items[0].caption, "Swapped");
    EXPECT_TRUE(items[0].selected);
    EXPECT_FALSE(items[1].selected);
    EXPECT_EQ(items[2].caption, "Again");
    EXPECT_TRUE(items[2].selected);
    EXPECT_FALSE(items[3].selected);

    // The flags describe the property as it was: a later change is not followed.
    emulation->setProperty("debugSwapF5F9", valueList({"no"}));
    EXPECT_TRUE(selector.getItems()[0].selected);
}

TEST_F(SettingsModel, ItemsOfAMissingObjectAreUnselected)
{
    // No object is called "nobody", so there is no value to compare with. Adding still succeeds,
    // because a selector may name an object that does not exist.
    EmuConfigRadioSelector selector("nobody", "value", "Ghost");
    EXPECT_TRUE(selector.setProperty("addItem", valueList({"1", "One"})));
    ASSERT_EQ(selector.getItemCount(), 1);
    EXPECT_FALSE(selector.getItems()[0].selected);
}

TEST_F(SettingsModel, SelectorReachesTheFrontEndWithTheItemsItHasThen)
{
    EmuConfigTab tab("Page");
    EmuConfigRadioSelector selector("emulation", "vsync", "Vsync");
    selector.setName("vsyncSelector");
    selector.addItem("yes", "On");
    tab.setProperty("addControl", valueList({"1", "vsyncSelector"}));
    // Added after the first placement, so the front end learns of it with the second one.
    selector.addItem("no", "Off");
    tab.setProperty("addControl", valueList({"2", "vsyncSelector"}));
    std::string id = std::to_string(tab.getTabId());
    // Entry 0 of the log is the tab itself. The trailing number grows from 1 to 2, as the items
    // are passed at the moment of addControl.
    EXPECT_EQ(calls()[1], "palAddConfigRadioSelector " + id + " 1 Vsync emulation vsync 1");
    EXPECT_EQ(calls()[2], "palAddConfigRadioSelector " + id + " 2 Vsync emulation vsync 2");
}

TEST_F(SettingsModel, OptionFileIsMadeFullAgainstTheProgramDirectory)
{
    EmuConfigTab tab("Page");
    EXPECT_TRUE(tab.setProperty("optFileName", valueList({"rk86/options.conf"})));
    // The expected name goes through the same path function, so the check does not depend on where
    // the program lies.
    EXPECT_EQ(calls().back(), "palSetConfigTabOptFileName " + std::to_string(tab.getTabId()) + " " +
                                  palMakeFullPath("rk86/options.conf"));
    EXPECT_TRUE(config()->setProperty("runFileName", valueList({"run.conf"})));
    EXPECT_EQ(calls().back(), "palSetRunFileName " + palMakeFullPath("run.conf"));
}

TEST_F(SettingsModel, MachinesAndExtensionsAreKeptAsWritten)
{
    // The values are caption, configuration file, object name and command line option, in that
    // order. Those left out become empty texts.
    EXPECT_TRUE(config()->setProperty("addPlatform", valueList({"RK-86", "rk86/rk86.conf", "rk86", "rk"})));
    EXPECT_TRUE(config()->setProperty("addPlatform", valueList({"Short"})));
    EXPECT_TRUE(config()->setProperty("addPlatform", valueList({"RK-86 again", "other.conf", "rk86", "rk2"})));
    EXPECT_TRUE(config()->setProperty("addExtention", valueList({"rkr", "rk86"})));
    // A second entry for the same extension replaces the first, so "rkr" ends up at "apogey".
    // Letter case is kept as written.
    EXPECT_TRUE(config()->setProperty("addExtention", valueList({"rkr", "apogey"})));
    EXPECT_TRUE(config()->setProperty("addExtention", valueList({"GAM", "rk86"})));
    // Property names must match exactly; this spelling is refused.
    EXPECT_FALSE(config()->setProperty("addExtension", valueList({"rk", "rk86"})));

    const std::vector<PlatformEntry>& platforms = config()->getPlatforms();
    ASSERT_EQ(platforms.size(), 3u);
    EXPECT_EQ(platforms[0].caption, "RK-86");
    EXPECT_EQ(platforms[0].configFile, "rk86/rk86.conf");
    EXPECT_EQ(platforms[0].objName, "rk86");
    EXPECT_EQ(platforms[0].cmdLineOption, "rk");
    EXPECT_EQ(platforms[1].caption, "Short");
    EXPECT_EQ(platforms[1].configFile, "");
    EXPECT_EQ(platforms[1].cmdLineOption, "");
    // Entries 0 and 2 share the object name, and the earlier one wins. The pointer leads to the
    // stored entry itself, not to a copy.
    EXPECT_EQ(config()->findPlatform("rk86"), &platforms[0]);

    std::map<std::string, std::string> expected{{"GAM", "rk86"}, {"rkr", "apogey"}};
    EXPECT_EQ(config()->getExtensions(), expected);
}

TEST_F(SettingsModel, ChooserPreselectsTheCurrentMachineOrTheFirst)
{
    // Two machines share the name "b", so the test can tell the first match, index 1, from a later
    // one.
    config()->addPlatform("A", "a.conf", "a", "a");
    config()->addPlatform("B", "b.conf", "b", "b");
    config()->addPlatform("B twice", "b2.conf", "b", "b2");

    PlatformEntry chosen{"untouched", "", "", ""};
    bool newWindow = false;
    // No answer has been set in this test yet, so the choice fails and the caller's entry must
    // stay as it was.
    EXPECT_FALSE(config()->choosePlatform(chosen, "b", newWindow, false));
    EXPECT_EQ(chosen.caption, "untouched");
    // An unknown name falls back to index 0. The last argument reaches the host as the word
    // "default" in the log.
    EXPECT_FALSE(config()->choosePlatform(chosen, "nothing", newWindow, true));

    // The host now accepts and picks index 2, though index 0 was preselected.
    recordingHost().chooserAnswers = {true};
    recordingHost().chooserIndex = 2;
    recordingHost().chooserNewWindow = true;
    EXPECT_TRUE(config()->choosePlatform(chosen, "", newWindow, false));
    // The result follows the index returned by the chooser. Looking it up by object name would
    // give "B" from b.conf instead.
    EXPECT_EQ(chosen.caption, "B twice");
    EXPECT_EQ(chosen.configFile, "b2.conf");
    EXPECT_EQ(chosen.objName, "b");
    EXPECT_EQ(chosen.cmdLineOption, "b2");
    EXPECT_TRUE(newWindow);

    // The number logged is the preselected index: 1 for "b", then 0 for the unknown and for the
    // empty name.
    std::vector<std::string> expected{"palChoosePlatform 1", "palChoosePlatform 0 default", "palChoosePlatform 0"};
    EXPECT_EQ(calls(), expected);
}

TEST_F(SettingsModel, ChooserIsNeverOfferedAnEmptyList)
{
    PlatformEntry chosen;
    bool newWindow = false;
    // The host stands ready to accept, so a false result together with an empty log shows that the
    // chooser was not opened at all.
    recordingHost().chooserAnswers = {true};
    EXPECT_FALSE(config()->choosePlatform(chosen, "", newWindow, true));
    EXPECT_TRUE(calls().empty());
}

} // namespace
