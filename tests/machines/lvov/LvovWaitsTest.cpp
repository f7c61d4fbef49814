// The Lvov's wait models: a clock more for IN and OUT, and 2 and 3 clocks in
// turn for the accesses to the shared RAM.
#include <gtest/gtest.h>

#include <vector>

#include "machines/lvov/LvovCpuCycleWaits.h"
#include "machines/lvov/LvovCpuWaits.h"
#include "support/TestEmulation.h"

namespace {

TEST(LvovWaits, InAndOutTakeAClockMore)
{
    LvovCpuWaits waits;
    EXPECT_EQ(waits.instructionWaits(0, 0xD3, 10), 1);
    EXPECT_EQ(waits.instructionWaits(1, 0xDB, 10), 1);
    for (int opcode : {0x00, 0x3A, 0xD2, 0xDA, 0xCD})
        EXPECT_EQ(waits.instructionWaits(1, opcode, 10), 0) << opcode;
}

TEST(LvovWaits, SharedRamAccessesWaitTwoAndThreeInTurn)
{
    TestEmulation emulation;
    LvovCpuCycleWaits waits;
    std::vector<int> charged;
    for (int tag : {1, 1, 0, 1, 2, 1, 1})
        charged.push_back(waits.accessWaits(tag));
    // Other memory neither waits nor moves the turn on.
    EXPECT_EQ(charged, (std::vector<int>{2, 3, 0, 2, 0, 3, 2}));
}

} // namespace
