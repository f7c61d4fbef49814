/*
 * Drives the name-based property calls and the speed query through a live TestEmulation.
 * NamedThing adds one property to the common ones, so a test can watch a write arrive and read it
 * back by object name.
 */
#include <gtest/gtest.h>

#include "core/HostEntry.h"
#include "support/TestEmulation.h"

namespace {

class NamedThing : public EmuObject {
public:
    std::string colour = "red";
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override
    {
        // The base class is asked first, so the common properties keep working and only names it
        // refuses reach the comparison below.
        if (EmuObject::setProperty(propertyName, values))
            return true;
        if (propertyName == "colour" && !values[0].asString().empty()) {
            colour = values[0].asString();
            return true;
        }
        return false;
    }
    std::string getPropertyValue(const std::string& propertyName) override
    {
        return propertyName == "colour" ? colour : EmuObject::getPropertyValue(propertyName);
    }
};

TEST(HostEntry, PropertiesBySettingsWindowPath)
{
    TestEmulation emulation;
    NamedThing thing;
    thing.setName("rk.thing");

    EXPECT_TRUE(setObjectProperty("rk.thing", "colour", "green"));
    EXPECT_EQ(thing.colour, "green");
    EXPECT_EQ(getObjectProperty("rk.thing", "colour"), "green");
    // A property the object refuses, and an object nobody bears.
    EXPECT_FALSE(setObjectProperty("rk.thing", "colour", ""));
    EXPECT_FALSE(setObjectProperty("rk.thing", "shape", "round"));
    EXPECT_EQ(thing.colour, "green");
    EXPECT_FALSE(setObjectProperty("rk.nothing", "colour", "blue"));
    // A missing object reads as an empty string, so the result alone does not tell it from an
    // empty value.
    EXPECT_EQ(getObjectProperty("rk.nothing", "colour"), "");
}

TEST(HostEntry, SpeedFactorIsZeroWhilePaused)
{
    TestEmulation emulation;
    EXPECT_EQ(getSpeedFactor(), 1);
    emulation->setPaused(true);
    // The pause overrides the factor and is reported as 0.
    EXPECT_EQ(getSpeedFactor(), 0);
    emulation->setPaused(false);
    emulation->setSpeedFactor(4);
    EXPECT_EQ(getSpeedFactor(), 4);
}

} // namespace
