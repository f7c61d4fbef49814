/*
 * Exercises the object model from the bottom up: lookup by name, the common properties, groups
 * that forward properties to members, and devices with address masks and tags. Member writes each
 * property it is offered into a journal owned by the test, which shows both the order of
 * forwarding and where it stopped. The small set() helper sends a single string value, as a
 * configuration line would. Objects meant to be found by name are created after the TestEmulation,
 * since earlier ones join no list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/TestEmulation.h"
#include "core/AddressableDevice.h"
#include "core/EmuObject.h"
#include "core/EmuObjectGroup.h"

namespace {

// An object that answers one property of its own and records who asked it.
class Member : public EmuObject {
public:
    // The journal is held by reference, so it must outlive the member. The accepts flag decides
    // the answer to properties the base class does not take.
    Member(std::vector<std::string>& journal, std::string tag, bool accepts)
        : journal(journal), tag(std::move(tag)), accepts(accepts)
    {
    }
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override
    {
        if (EmuObject::setProperty(propertyName, values))
            return true;
        // The entry is written before answering, so a refused property is journalled too.
        journal.push_back(tag + " " + propertyName + "=" + values[0].asString());
        return accepts;
    }
    std::string getPropertyValue(const std::string& propertyName) override
    {
        std::string value = EmuObject::getPropertyValue(propertyName);
        if (!value.empty())
            return value;
        return propertyName == "colour" ? tag + "-colour" : std::string();
    }

private:
    std::vector<std::string>& journal;
    std::string tag;
    bool accepts;
};

bool set(EmuObject& object, const std::string& name, const std::string& value)
{
    return object.setProperty(name, PropertyValueList(value));
}

TEST(ObjectRegistry, ObjectsAreFoundByExactNameUntilDestroyed)
{
    // Built before any emulation exists: in no list, never found.
    auto orphan = std::make_unique<EmuObject>();
    orphan->setName("orphan");

    TestEmulation emulation;
    EXPECT_EQ(findEmuObject("orphan"), nullptr);
    EXPECT_EQ(findEmuObject("emulation"), &*emulation);

    auto first = std::make_unique<EmuObject>();
    first->setName("rk.ram");
    auto twin = std::make_unique<EmuObject>();
    twin->setName("rk.ram");
    // The twin stays hidden as long as the first lives; once that is destroyed, the same name
    // finds the twin.
    EXPECT_EQ(findEmuObject("rk.ram"), first.get()); // the earlier of two with one name
    EXPECT_EQ(findEmuObject("rk.RAM"), nullptr);
    EXPECT_EQ(findEmuObject("rk"), nullptr);

    first.reset();
    EXPECT_EQ(findEmuObject("rk.ram"), twin.get());
    twin.reset();
    EXPECT_EQ(findEmuObject("rk.ram"), nullptr);
    orphan.reset(); // leaving no list it never joined is harmless
}

TEST(EmuObjectProperties, NameFrequencyAndUnknownNames)
{
    // The master clock here is 2 MHz, and a divider is this clock over the object's frequency:
    // 2000000 / 500000 = 4.
    TestEmulation emulation(2000000);
    EmuObject object;

    EXPECT_TRUE(set(object, "name", "cpu"));
    EXPECT_EQ(object.getName(), "cpu");
    EXPECT_EQ(object.getPropertyValue("name"), "cpu");
    EXPECT_EQ(object.getPropertyValue("colour"), "");
    EXPECT_FALSE(set(object, "colour", "red"));

    struct Case {
        const char* value;
        bool accepted;
        int divider;
    };
    // Each assignment starts from divider 4 (500 kHz), so a refusal shows as 4.
    const Case cases[] = {
        {"1000000", true, 2},   {"2000000", true, 1}, {"3000000", true, 1}, // 0 would never advance a clock
        {"4000000", true, 1},   {"0x100000", true, 1}, {"1", true, 2000000},
        {"0", false, 4},        {"-5", false, 4},     {"fast", false, 4},
        {"", false, 4},         {"1000000001", false, 4}, {"9223372036854775807", false, 4},
    };
    for (const Case& c : cases) {
        // Sets the divider back to 4 before each case, so no result leaks from the row before. For
        // 3000000 the whole-number quotient would be 0, and the expected divider is 1.
        ASSERT_TRUE(set(object, "frequency", "500000"));
        ASSERT_EQ(object.getClockDivider(), 4);
        EXPECT_EQ(set(object, "frequency", c.value), c.accepted) << c.value;
        EXPECT_EQ(object.getClockDivider(), c.divider) << c.value;
    }
}

TEST(EmuObjectGroup, ForwardsInOrderAndStopsAtFirstRefusal)
{
    TestEmulation emulation;
    std::vector<std::string> journal;
    Member first(journal, "first", true);
    first.setName("m1");
    // The refusing member sits in the middle, so the journal can show that the third is not
    // reached.
    Member second(journal, "second", false);
    second.setName("m2");
    Member third(journal, "third", true);
    third.setName("m3");

    EmuObjectGroup group;
    EXPECT_TRUE(set(group, "colour", "red")) << "an empty group accepts anything";
    EXPECT_EQ(group.getPropertyValue("colour"), "");
    EXPECT_EQ(group.getPropertyValue("name"), "");

    EXPECT_TRUE(set(group, "addItem", "m1"));
    EXPECT_TRUE(set(group, "addItem", "m2"));
    EXPECT_TRUE(set(group, "addItem", "m3"));
    EXPECT_FALSE(set(group, "addItem", "nobody")) << "a name that finds nothing adds no member";
    // Adding members is the group's own business and is not forwarded to those already in it.
    EXPECT_TRUE(journal.empty());

    EXPECT_FALSE(set(group, "colour", "blue"));
    // The refusing member is asked and journalled, then forwarding ends. The first member keeps
    // the new value, as nothing is rolled back.
    EXPECT_EQ(journal, (std::vector<std::string>{"first colour=blue", "second colour=blue"}));

    // "name" and "frequency" are the group's own and reach no member, refused or not.
    journal.clear();
    EXPECT_TRUE(set(group, "name", "grp"));
    EXPECT_FALSE(set(group, "frequency", "fast"));
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(group.getName(), "grp");
    EXPECT_EQ(first.getName(), "m1");

    EXPECT_EQ(group.getPropertyValue("name"), "grp");
    // A property that the group does not answer itself is read from a member, here the first, not
    // from all of them.
    EXPECT_EQ(group.getPropertyValue("colour"), "first-colour");
}

TEST(EmuObjectGroup, RefusesAMemberThatLeadsBackToItself)
{
    TestEmulation emulation;
    std::vector<std::string> journal;
    Member leaf(journal, "leaf", true);
    leaf.setName("leaf");
    EmuObjectGroup outer, middle, inner;
    outer.setName("outer");
    middle.setName("middle");
    inner.setName("inner");

    // A loop would make forwarding recurse without end, so the refusal has to come when the member
    // is added.
    EXPECT_FALSE(set(outer, "addItem", "outer")) << "a group in itself";
    EXPECT_TRUE(set(outer, "addItem", "middle"));
    EXPECT_TRUE(set(middle, "addItem", "inner"));
    EXPECT_FALSE(set(inner, "addItem", "outer")) << "a loop through two groups";
    EXPECT_FALSE(set(inner, "addItem", "middle"));
    EXPECT_TRUE(set(inner, "addItem", "leaf"));
    EXPECT_TRUE(set(outer, "addItem", "inner")) << "the same group twice is no loop";

    EXPECT_TRUE(set(outer, "colour", "green"));
    // The leaf is reached along two paths, outer-middle-inner and outer-inner, so it gets the
    // value twice.
    EXPECT_EQ(journal, (std::vector<std::string>{"leaf colour=green", "leaf colour=green"}));
}

// A device that keeps the default readByte and does not report a tag.
class PlainDevice : public AddressableDevice {
public:
    void writeByte(int, uint8_t value) override { last = value; }
    uint8_t last = 0;
};

// A device that reports its tag, as a tagged RAM does.
class TaggedDevice : public AddressableDevice {
public:
    // Without this flag the "tag" property is refused, as the PlainDevice rows below show.
    TaggedDevice() { supportsTags = true; }
    uint8_t readByte(int addr) override
    {
        // The tag is left in lastAccessTag, shared by all devices, where the tagged access
        // functions pick it up after the call.
        lastAccessTag = tag;
        return static_cast<uint8_t>(addr);
    }
    void writeByte(int, uint8_t) override { lastAccessTag = tag; }
};

TEST(AddressableDevice, AddrMaskAndTagProperties)
{
    TestEmulation emulation;
    PlainDevice plain;
    TaggedDevice tagged;

    struct Case {
        AddressableDevice* device;
        const char* property;
        const char* value;
        bool accepted;
    };
    // The rows run in order on the same two devices, so refused values must leave accepted ones
    // alone. Cut to 32 bits, 0x100000000 would become 0 and 0x100000003 would become 3; both must
    // be refused instead.
    const Case cases[] = {
        {&plain, "addrMask", "0x3FFF", true}, {&plain, "addrMask", "all", false},
        {&plain, "addrMask", "-1", false},    {&plain, "addrMask", "0x100000000", false},
        {&tagged, "tag", "0x100000003", false},
        {&plain, "tag", "3", false},          {&tagged, "tag", "3", true},
        {&tagged, "tag", "slow", false},      {&plain, "frequency", "1000000", true},
        {&plain, "unknown", "1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(set(*c.device, c.property, c.value), c.accepted) << c.property << " " << c.value;
    EXPECT_EQ(plain.getAddrMask(), 0x3FFF);
    EXPECT_EQ(plain.getTag(), 0);
    EXPECT_EQ(tagged.getTag(), 3);
}

TEST(AddressableDevice, TaggedAccessReportsTheServingDevicesTag)
{
    TestEmulation emulation;
    PlainDevice plain;
    TaggedDevice tagged;
    ASSERT_TRUE(set(tagged, "tag", "2"));

    // Starts at a value no device here reports, so an unwritten result would show.
    int tag = -1;
    // The device returns the low byte of the address, which proves that the address arrived.
    EXPECT_EQ(readByteTagged(&tagged, 0x41, &tag), 0x41);
    EXPECT_EQ(tag, 2);
    // The earlier access left tag 2 behind; a device without tags still reports 0.
    EXPECT_EQ(readByteTagged(&plain, 0x41, &tag), 0xFF);
    EXPECT_EQ(tag, 0);

    writeByteTagged(&tagged, 0, 7, &tag);
    EXPECT_EQ(tag, 2);
    writeByteTagged(&plain, 0, 7, &tag);
    EXPECT_EQ(tag, 0);
    EXPECT_EQ(plain.last, 7);
}

} // namespace
