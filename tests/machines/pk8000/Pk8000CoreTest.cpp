// The frame interrupt: the retrace at line 263 raises it, the 8080 takes it
// as RST 7 with the circuit's acknowledge clocks, or it waits for EI.
#include <gtest/gtest.h>

#include "cpu/Cpu8080Compatible.h"
#include "machines/MiniMachine.h"
#include "machines/pk8000/Pk8000Core.h"
#include "machines/pk8000/Pk8000Renderer.h"

using namespace machinetest;

namespace {

// The fixture's platform counts time in ticks of this rate. 240000000 / 96 gives the 2500000 set
// as cpu.frequency, so a wrong divider here would fail the clock checks.
constexpr int64_t masterClock = 240000000;
constexpr int cpuDivider = 96; // 2.5 MHz
// 15360 ticks, or 160 processor clocks at 96 ticks each.
constexpr uint64_t lineTicks = 320 * 48;

class Pk8000Interrupt : public testing::Test {
protected:
    Pk8000Interrupt()
        : m("Ram ram = 0x10000\n"
            "AddrSpace bus\n"
            "bus.range = &ram, 0, 0xFFFF\n"
            "Pk8000Renderer renderer\n"
            "Pk8000Core core\n"
            "core.crtRenderer = &renderer\n"
            "Cpu8080 cpu\n"
            "cpu.frequency = 2500000\n"
            "cpu.addrSpace = &bus\n"
            "cpu.core = &core\n",
            masterClock)
    {
        cpu = m.find<Cpu8080Compatible>("cpu");
        core = m.find<Pk8000Core>("core");
        renderer = m.find<Pk8000Renderer>("renderer");
    }

    MiniMachine m;
    Cpu8080Compatible* cpu = nullptr;
    Pk8000Core* core = nullptr;
    Pk8000Renderer* renderer = nullptr;
};

// Calling vrtc(true) takes the interrupt before it returns, so the program counter and clock are
// read at once. Modes 1 and 2 cost (11 + 5) * 96 = 1536 ticks, modes 0 and 3 cost (11 + 7) * 96 =
// 1728.
TEST_F(Pk8000Interrupt, TheRetraceTakesRst7WithTheAcknowledgeClocksOfTheLine)
{
    ASSERT_NE(cpu, nullptr);
    ASSERT_NE(core, nullptr);
    ASSERT_NE(renderer, nullptr);
    const struct {
        int mode;
        int ackClocks;
    } cases[] = {{0, 7}, {3, 7}, {1, 5}, {2, 5}};
    for (const auto& c : cases) {
        renderer->setMode(c.mode);
        cpu->setPC(0x1234);
        cpu->setSP(0x8000);
        // Taking the interrupt clears this, so each round must enable it again or the next request
        // would only wait.
        cpu->setInte(true);
        const uint64_t before = cpu->clock;
        core->vrtc(true);
        EXPECT_EQ(cpu->getPC(), 0x0038) << "mode " << c.mode;
        EXPECT_EQ(cpu->clock - before, static_cast<uint64_t>((11 + c.ackClocks) * cpuDivider)) << "mode " << c.mode;
        EXPECT_FALSE(core->isIntPending());
        EXPECT_FALSE(cpu->getInte());
    }
}

TEST_F(Pk8000Interrupt, WithInterruptsDisabledTheRetraceWaitsForEi)
{
    renderer->setMode(1);
    cpu->setPC(0x1234);
    cpu->setSP(0x8000);
    core->vrtc(true);
    // The end of the retrace must not withdraw a request that is still waiting.
    core->vrtc(false);
    EXPECT_TRUE(core->isIntPending());
    EXPECT_EQ(cpu->getPC(), 0x1234);

    core->inte(true); // EI tells at once, before interrupts are enabled
    EXPECT_TRUE(core->isIntPending());
    cpu->setInte(true);
    const uint64_t before = cpu->clock;
    // The same call that did nothing above now delivers the interrupt, because the processor's own
    // flag is set. Mode 1 would cost 5 acknowledge clocks at the retrace itself, yet the late one
    // costs 7.
    core->inte(true);
    EXPECT_EQ(cpu->getPC(), 0x0038);
    EXPECT_EQ(cpu->clock - before, static_cast<uint64_t>((11 + 7) * cpuDivider)) << "a pending one costs 7";
    EXPECT_FALSE(core->isIntPending());

    // The interrupt just taken left interrupts disabled, so this request waits as the first did
    // and gives the reset something to clear.
    core->vrtc(true);
    EXPECT_TRUE(core->isIntPending());
    core->reset();
    EXPECT_FALSE(core->isIntPending()) << "a reset forgets it";
}

TEST_F(Pk8000Interrupt, TheRendererRaisesItAtTheStartOfLine263)
{
    // The processor runs NOPs with interrupts disabled, so the request stays.
    // A run may end a processor instruction past its target.
    m.platform->reset();
    // Stops 3000 ticks before the end of 263 whole lines. A NOP is 4 clocks, 384 ticks, so running
    // past the target by an instruction stays well inside that margin. The counter already reads
    // 263 here: it steps before the line's picture begins, and the request comes only with the
    // picture.
    m.emulation->runTicks(263 * lineTicks - 3000);
    EXPECT_FALSE(core->isIntPending());
    EXPECT_EQ(renderer->getLineCounter(), 263);
    EXPECT_FALSE(renderer->isInActivePart()) << "the line's rest, before its picture";
    m.emulation->runTicks(6000);
    EXPECT_TRUE(core->isIntPending());
    EXPECT_EQ(renderer->getLineCounter(), 263);
    EXPECT_TRUE(renderer->isInActivePart());
}

} // namespace
