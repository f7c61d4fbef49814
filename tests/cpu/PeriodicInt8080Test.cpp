// The periodic interrupt source of the 8080 machines.
#include <gtest/gtest.h>

#include "core/ObjectFactory.h"
#include "cpu/Cpu8080.h"
#include "cpu/PeriodicInt8080.h"
#include "support/PropertyValues.h"
#include "support/TestEmulation.h"

namespace {

TEST(PeriodicInt8080, OffersItsRstAtItsRateWhileSwitchedOn)
{
    // The period comes from this clock rate: 2000000 / 50 interrupts a second = 40000 clocks.
    TestEmulation emulation(2000000);
    Cpu8080 cpu;
    cpu.setName("cpu");
    // The arguments are the processor's name, the RST number and the frequency. The processor is
    // looked up by name, so it must have been named before this call.
    EmuObject* made = ObjectFactory::instance().create("PeriodicInt8080", valueList({"cpu", "7", "50"}));
    ASSERT_NE(made, nullptr);
    auto* source = static_cast<PeriodicInt8080*>(made);
    EXPECT_EQ(source->getPeriod(), 40000);

    cpu.setInte(true);
    cpu.setPC(0x1234);
    // The source's clock moves on by a full period even while it is switched off.
    source->runStep();
    EXPECT_EQ(source->clock, 40000u);
    EXPECT_EQ(cpu.getPC(), 0x1234) << "switched off: nothing requested";

    // Bit 0 of the value switches the source on. RST 7 jumps to 7 * 8 = 0038, and accepting it
    // clears the interrupt enable that was set above.
    source->writeByte(0x55, 1);
    source->runStep();
    EXPECT_EQ(cpu.getPC(), 0x0038);
    EXPECT_FALSE(cpu.getInte());

    source->writeByte(0, 2); // only bit 0 counts
    EXPECT_FALSE(source->isActive());
    EXPECT_EQ(source->readByte(0), 0xFF);

    EXPECT_TRUE(source->setProperty("active", valueList({"yes"})));
    // A refused value leaves the property as it was, so it still reads "yes".
    EXPECT_FALSE(source->setProperty("active", valueList({"on"})));
    EXPECT_EQ(source->getPropertyValue("active"), "yes");
    EXPECT_FALSE(source->setProperty("addrMask", valueList({"1"})));
    delete made;
}

TEST(PeriodicInt8080, NeedsAProcessorAndAPositiveFrequency)
{
    TestEmulation emulation(2000000);
    Cpu8080 cpu;
    cpu.setName("cpu");
    ObjectFactory& factory = ObjectFactory::instance();
    EXPECT_EQ(factory.create("PeriodicInt8080", valueList({"cpu", "7", "0"})), nullptr);
    EXPECT_EQ(factory.create("PeriodicInt8080", valueList({"cpu", "7", "-50"})), nullptr);
    EXPECT_EQ(factory.create("PeriodicInt8080", valueList({"nothing", "7", "50"})), nullptr);
    // 2000000 / 5000000 is less than one clock, and the period is raised to 1 instead of being cut
    // to 0.
    EmuObject* fast = factory.create("PeriodicInt8080", valueList({"cpu", "7", "5000000"}));
    ASSERT_NE(fast, nullptr);
    EXPECT_EQ(static_cast<PeriodicInt8080*>(fast)->getPeriod(), 1) << "never a period of 0";
    delete fast;
}

} // namespace
