#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/TestEmulation.h"
#include "core/ActiveDevice.h"

namespace {

struct Step {
    std::string device;
    uint64_t at;
    bool operator==(const Step&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Step& step)
{
    return out << step.device << "@" << step.at;
}

// A device whose step takes a fixed number of master ticks and is journalled.
class StepDevice : public ActiveDevice {
public:
    StepDevice(std::vector<Step>& journal, std::string tag, uint64_t period)
        : journal(journal), tag(std::move(tag)), period(period)
    {
    }
    void runStep() override
    {
        journal.push_back({tag, theEmulation->getCurClock()});
        clock += period;
        if (action)
            action(); // last: the action may delete this device
    }

    std::vector<Step>& journal;
    std::string tag;
    uint64_t period;
    std::function<void()> action;
};

// An emulation whose own devices (the sound mixer) sit still, so that only the
// test's devices run.
class Scheduler : public testing::Test {
protected:
    Scheduler()
    {
        for (IActive* device : emulation->getActiveDevices())
            device->paused = true;
    }
    std::unique_ptr<StepDevice> device(const std::string& tag, uint64_t period)
    {
        return std::make_unique<StepDevice>(journal, tag, period);
    }

    TestEmulation emulation;
    std::vector<Step> journal;
};

TEST_F(Scheduler, SmallestClockRunsFirstAndTheEarliestRegisteredWinsATie)
{
    auto a = device("a", 3);
    auto b = device("b", 2);
    emulation->runTicks(6);
    EXPECT_EQ(journal, (std::vector<Step>{{"a", 0}, {"b", 0}, {"b", 2}, {"a", 3}, {"b", 4}, {"a", 6}}))
        << "the step due at the target still runs, and the run ends after it";
}

TEST_F(Scheduler, PausedAndParkedDevicesAreSkipped)
{
    auto a = device("a", 5);
    auto b = device("b", 5);
    auto c = device("c", 5);
    b->paused = true;
    c->clock = IActive::parkedClock;
    emulation->runTicks(9);
    EXPECT_EQ(journal, (std::vector<Step>{{"a", 0}, {"a", 5}, {"a", 10}}));

    // Unparked and unpaused, they join at the times they hold.
    journal.clear();
    b->paused = false;
    c->clock = 12;
    emulation->runTicks(10);
    EXPECT_EQ(journal, (std::vector<Step>{{"b", 0}, {"b", 5}, {"b", 10}, {"c", 12}, {"a", 15}, {"b", 15}, {"c", 17}, {"a", 20}}));
}

TEST_F(Scheduler, OvershootIsCarriedIntoTheNextRun)
{
    auto a = device("a", 10);
    emulation->runTicks(15); // steps at 0, 10, 20: 5 past the target of 15
    EXPECT_EQ(emulation->getCurClock(), 20u);

    journal.clear();
    emulation->runTicks(0); // the target stays 15: nothing runs, the overshoot stays
    EXPECT_TRUE(journal.empty());
    emulation->runTicks(4); // target 19, already passed
    EXPECT_TRUE(journal.empty());
    emulation->runTicks(2); // target 21
    EXPECT_EQ(journal, (std::vector<Step>{{"a", 30}}));
    emulation->runTicks(9); // target 30, passed by the step at 30
    EXPECT_EQ(journal, (std::vector<Step>{{"a", 30}}));
    emulation->runTicks(1); // target 31
    EXPECT_EQ(journal, (std::vector<Step>{{"a", 30}, {"a", 40}}));
}

TEST_F(Scheduler, NothingToPickStepsNothing)
{
    emulation->runTicks(100);
    EXPECT_EQ(emulation->getCurClock(), 0u);

    auto a = device("a", 10);
    a->paused = true;
    emulation->runTicks(100);
    a->paused = false;
    a->clock = IActive::parkedClock;
    emulation->runTicks(100);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(emulation->getCurClock(), 0u);
}

TEST_F(Scheduler, DebugRequestEndsTheRunAndDropsTheOvershoot)
{
    auto a = device("a", 10);
    auto b = device("b", 7);
    // Any processor will do: the scheduler only compares the pointer.
    Cpu* const processor = reinterpret_cast<Cpu*>(b.get());
    b->action = [&] {
        if (theEmulation->getCurClock() == 7)
            theEmulation->setDebugRequest(processor);
    };
    emulation->runTicks(100);
    EXPECT_EQ(journal, (std::vector<Step>{{"a", 0}, {"b", 0}, {"b", 7}}));

    // While the request holds, no device of any machine runs.
    emulation->runTicks(100);
    EXPECT_EQ(journal.size(), 3u);

    // Resumed: the overshoot was dropped, so the target is now + ticks.
    journal.clear();
    emulation->setDebugRequest(nullptr);
    emulation->runTicks(3); // target 7 + 3 = 10
    EXPECT_EQ(journal, (std::vector<Step>{{"a", 10}}));
}

TEST_F(Scheduler, DeviceMayDeleteItselfInItsStep)
{
    const size_t before = emulation->getActiveDevices().size();
    auto a = device("a", 4);
    StepDevice* b = new StepDevice(journal, "b", 4);
    b->action = [&] {
        if (theEmulation->getCurClock() == 4)
            delete b;
    };
    emulation->runTicks(10);
    EXPECT_EQ(journal, (std::vector<Step>{{"a", 0}, {"b", 0}, {"a", 4}, {"b", 4}, {"a", 8}, {"a", 12}}));
    EXPECT_EQ(emulation->getActiveDevices().size(), before + 1);
}

TEST_F(Scheduler, DeviceRegisteredDuringARunStartsAtTheCurrentTime)
{
    auto a = device("a", 5);
    std::vector<std::unique_ptr<StepDevice>> born;
    a->action = [&] {
        // Enough new devices that the registry has to grow under the running scan.
        if (theEmulation->getCurClock() == 5)
            for (int i = 0; i < 40; ++i)
                born.push_back(device(i == 0 ? "new" : "late" + std::to_string(i), i == 0 ? 3 : 1000));
    };
    emulation->runTicks(11);
    ASSERT_GE(journal.size(), 4u);
    EXPECT_EQ(journal[0], (Step{"a", 0}));
    EXPECT_EQ(journal[1], (Step{"a", 5}));
    EXPECT_EQ(journal[2], (Step{"new", 5})) << "a new device's clock is the time of the step that made it";
    // The 39 late devices all run at 5 once, then a (10), new (8, 11)...
    std::vector<Step> tail(journal.end() - 3, journal.end());
    EXPECT_EQ(tail, (std::vector<Step>{{"new", 8}, {"a", 10}, {"new", 11}}));
}

} // namespace
