// Stopping, stepping, running and code breakpoints, driven by the debugger's
// keys on a small machine.
#include <gtest/gtest.h>

#include "DebugMachine.h"
#include "core/Emulation.h"
#include "core/Platform.h"
#include "cpu/Cpu8080Compatible.h"
#include "cpu/CpuZ80.h"
#include "debugger/CodeBreakpoint.h"
#include "debugger/DebugWindow.h"

namespace {

// 0000: LXI SP,8000 / 0003: CALL 0010 / 0006: JMP 0003 / 0010: INR A / 0011: RET
void loadLoop(DebugMachine& m)
{
    m.load(0x0000, {0x31, 0x00, 0x80, 0xCD, 0x10, 0x00, 0xC3, 0x03, 0x00});
    m.load(0x0010, {0x3C, 0xC9});
}

uint8_t regA(DebugMachine& m)
{
    return m.cpu->getAF() >> 8;
}

// The code cursor onto an address: A, four digits, Return, and the redraw that applies it.
void cursorTo(DebugMachine& m, const char* digits)
{
    m.key(HK_C);
    m.key(HK_A);
    for (const char* p = digits; *p; ++p) {
        char c = *p;
        m.key(c >= 'A' ? static_cast<HostKey>(HK_A + (c - 'A')) : (c == '0' ? HK_0 : static_cast<HostKey>(HK_1 + (c - '1'))));
    }
    m.key(HK_RETURN);
    m.debugger().redraw();
}

bool stoppedAt(DebugMachine& m, uint16_t pc)
{
    return theEmulation->getDebugRequest() == m.cpu && !m.debugger().isRunning() && m.debugger().isShown() &&
           m.cpu->getPC() == pc;
}

std::string deviceCounter(DebugMachine& m)
{
    DecodedScreen s = m.screen();
    std::string text = s.text(82, 21, 13);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

} // namespace

TEST(DebugRunControl, ABreakpointStopsTheMachineEachTimeItArrives)
{
    DebugMachine m;
    loadLoop(m);
    m.stop();
    cursorTo(m, "0010");
    m.key(HK_F9); // the breakpoint key while "debugSwapF5F9" is set
    ASSERT_EQ(m.debugger().getBreakpointCount(), 1);
    EXPECT_EQ(m.debugger().getBreakpointAddress(0), 0x0010);

    m.key(HK_F5);
    EXPECT_TRUE(m.debugger().isRunning());
    EXPECT_FALSE(m.debugger().isShown());
    EXPECT_EQ(theEmulation->getDebugRequest(), nullptr);
    m.run();
    ASSERT_TRUE(stoppedAt(m, 0x0010));
    EXPECT_EQ(regA(m), 0); // stopped before INR A executed

    // Run from the breakpoint's own address: its instruction runs once, and
    // the breakpoint stops the next call.
    m.key(HK_F5);
    m.run();
    ASSERT_TRUE(stoppedAt(m, 0x0010));
    EXPECT_EQ(regA(m), 1);

    DecodedScreen s = m.screen();
    EXPECT_EQ(s.text(2, 8, 7), "*>0010:"); // breakpoint mark and PC mark on PC's line
    EXPECT_EQ(s.at(2, 8).fg, DC_BREAKPOINT);
    EXPECT_EQ(s.text(89, 1, 5), "x0010");
    EXPECT_EQ(s.at(90, 1).fg, DC_BREAKPOINT);
}

TEST(DebugRunControl, StepRunsOneInstructionAndKeepsTheWindowShown)
{
    DebugMachine m;
    loadLoop(m);
    m.stop();
    m.key(HK_F7);
    EXPECT_TRUE(m.debugger().isShown());
    EXPECT_TRUE(m.debugger().isRunning());
    EXPECT_EQ(theEmulation->getDebugRequest(), nullptr);
    m.run();
    EXPECT_TRUE(stoppedAt(m, 0x0003));
    EXPECT_EQ(m.cpu->getSP(), 0x8000);
    // Stopped: the scheduler asks again and again, nothing changes.
    m.run();
    m.run();
    EXPECT_TRUE(stoppedAt(m, 0x0003));
}

TEST(DebugRunControl, StepOverACallStopsWhenItReturns)
{
    DebugMachine m;
    loadLoop(m);
    m.stop();
    m.key(HK_F7);
    m.run();
    ASSERT_TRUE(stoppedAt(m, 0x0003));
    m.key(HK_F8);
    EXPECT_FALSE(m.debugger().isShown());
    EXPECT_EQ(m.cpu->getHookCount(), 1); // the temporary breakpoint
    m.run();
    EXPECT_TRUE(stoppedAt(m, 0x0006));
    EXPECT_EQ(regA(m), 1);
    EXPECT_EQ(m.cpu->getHookCount(), 0); // deleted at the stop

    // On a JMP, step over is a step: the window stays shown.
    m.key(HK_F8);
    EXPECT_TRUE(m.debugger().isShown());
    m.run();
    EXPECT_TRUE(stoppedAt(m, 0x0003));
}

TEST(DebugRunControl, CallLikeOpcodesOfThe8080ForStepOver)
{
    struct Case {
        uint8_t opcode;
        bool isCall;
    };
    const Case cases[] = {
        {0xCD, true},  {0xDD, true}, {0xED, true}, {0xFD, true}, // CALL and its copies
        {0xC4, true},  {0xFC, true},                             // CNZ, CM
        {0xC7, true},  {0xFF, true},                             // RST 0, RST 7
        {0xC3, false}, {0xC9, false}, {0x00, false}, {0xCB, false},
    };
    for (const Case& c : cases) {
        DebugMachine m;
        m.load(0x0000, {c.opcode, 0x00, 0x01});
        m.stop();
        m.key(HK_F8);
        EXPECT_EQ(!m.debugger().isShown(), c.isCall) << int(c.opcode);
        EXPECT_EQ(m.cpu->getHookCount(), c.isCall ? 1 : 0) << int(c.opcode);
        if (c.isCall) {
            const int length = (c.opcode & 0xC7) == 0xC7 ? 1 : 3; // RST is one byte
            EXPECT_EQ(m.cpu->getHooks()[0]->getAddr(), length) << int(c.opcode);
        }
    }
}

TEST(DebugRunControl, StepOverOnTheZ80TreatsDjnzAndBlockInstructionsAsCalls)
{
    // 0000: LD B,3 / 0002: DJNZ 0002 / 0004: LD HL,0100 / 0007: LD DE,0200
    // 000A: LD BC,0003 / 000D: LDIR / 000F: JR 000F
    DebugMachine m("CpuZ80");
    m.load(0x0000, {0x06, 0x03, 0x10, 0xFE, 0x21, 0x00, 0x01, 0x11, 0x00, 0x02, 0x01, 0x03, 0x00, 0xED, 0xB0,
                    0x18, 0xFE});
    m.load(0x0100, {0xAA, 0xBB, 0xCC});
    m.stop();
    m.key(HK_F8); // LD B,3 is no call: a step
    EXPECT_TRUE(m.debugger().isShown());
    m.run();
    ASSERT_TRUE(stoppedAt(m, 0x0002));
    m.key(HK_F8); // DJNZ loops three times before it falls through
    EXPECT_FALSE(m.debugger().isShown());
    m.run();
    ASSERT_TRUE(stoppedAt(m, 0x0004));
    EXPECT_EQ(m.cpu->getBC() >> 8, 0);
    for (int i = 0; i < 3; ++i) {
        m.key(HK_F7);
        m.run();
    }
    ASSERT_TRUE(stoppedAt(m, 0x000D));
    m.key(HK_F8); // LDIR repeats until BC is 0
    m.run();
    ASSERT_TRUE(stoppedAt(m, 0x000F));
    EXPECT_EQ(m.ram->bytes[0x0202], 0xCC);
    EXPECT_EQ(m.cpu->getBC(), 0);
}

TEST(DebugRunControl, RunToCursorStopsOnTheCursorLine)
{
    DebugMachine m;
    loadLoop(m);
    m.stop();
    cursorTo(m, "0011");
    m.key(HK_F4);
    EXPECT_FALSE(m.debugger().isShown());
    m.run();
    EXPECT_TRUE(stoppedAt(m, 0x0011));
    EXPECT_EQ(regA(m), 1);

    // On PC's own line it stops again at once, executing nothing.
    const uint64_t clock = m.cpu->clock;
    m.key(HK_F4);
    m.run();
    EXPECT_TRUE(stoppedAt(m, 0x0011));
    EXPECT_EQ(m.cpu->clock, clock);
    // A second run to cursor while the temporary breakpoint exists does nothing.
    m.key(HK_DOWN);
    m.key(HK_F4);
    m.key(HK_F4);
    EXPECT_EQ(m.cpu->getHookCount(), 1);
}

TEST(DebugRunControl, SkipMovesPcPastTheInstructionWithoutRunningIt)
{
    DebugMachine m;
    loadLoop(m);
    m.cpu->setSP(0x1111);
    m.stop();
    const uint64_t clock = m.cpu->clock;
    m.key(HK_U);
    EXPECT_TRUE(stoppedAt(m, 0x0003));
    EXPECT_EQ(m.cpu->getSP(), 0x1111);
    EXPECT_EQ(m.cpu->clock, clock);
    DecodedScreen s = m.screen();
    EXPECT_EQ(s.text(3, 9, 6), ">0003:"); // straight on: PC's mark one line down
}

TEST(DebugRunControl, ClosingTheWindowRunsTheMachine)
{
    DebugMachine m;
    loadLoop(m);
    m.stop();
    cursorTo(m, "0010");
    m.key(HK_F9);
    m.debugger().closeRequest();
    EXPECT_FALSE(m.debugger().isShown());
    EXPECT_TRUE(m.debugger().isRunning());
    EXPECT_EQ(theEmulation->getDebugRequest(), nullptr);
    m.run();
    EXPECT_TRUE(stoppedAt(m, 0x0010));
}

TEST(DebugRunControl, AtMostSixBreakpointsAndToggledTwiceLeavesNone)
{
    DebugMachine m;
    loadLoop(m);
    m.stop();
    for (int i = 0; i < 7; ++i) {
        m.key(HK_F9);
        m.key(HK_DOWN);
    }
    EXPECT_EQ(m.debugger().getBreakpointCount(), 6);
    EXPECT_EQ(m.cpu->getHookCount(), 6);
    m.key(HK_UP); // the seventh line, refused
    m.key(HK_F9);
    EXPECT_EQ(m.debugger().getBreakpointCount(), 6);
    m.key(HK_UP);
    m.key(HK_F9); // the sixth: removed
    EXPECT_EQ(m.debugger().getBreakpointCount(), 5);
    EXPECT_EQ(m.cpu->getHookCount(), 5);
    m.key(HK_F9);
    m.key(HK_F9);
    EXPECT_EQ(m.debugger().getBreakpointCount(), 5);
    EXPECT_EQ(m.cpu->getHookCount(), 5);
}

TEST(DebugRunControl, TheClockCounterCountsStepsAndRestartsAfterARun)
{
    DebugMachine m;
    loadLoop(m);
    m.stop();
    EXPECT_EQ(deviceCounter(m), "0");
    m.key(HK_F7); // LXI SP: 10 clocks
    m.run();
    EXPECT_EQ(deviceCounter(m), "10");
    m.key(HK_F7); // CALL: 17 clocks
    m.run();
    EXPECT_EQ(deviceCounter(m), "27");

    cursorTo(m, "0011");
    m.key(HK_F4); // INR A: 5 clocks
    m.run();
    EXPECT_EQ(deviceCounter(m), "32 /0");
    m.key(HK_F7); // RET: 10 clocks, counted from zero
    m.run();
    EXPECT_EQ(deviceCounter(m), "10");
}

TEST(DebugRunControl, AStepThatAHookTakesStopsOnlyAfterTheNextInstruction)
{
    // A breakpoint under PC answers for the step first; the armed breakpoint
    // lets the instruction run, and the stop follows it.
    DebugMachine m;
    loadLoop(m);
    m.stop();
    m.key(HK_F9); // at PC
    m.key(HK_F7);
    m.run();
    EXPECT_TRUE(stoppedAt(m, 0x0003));
}

TEST(DebugRunControl, AHiddenDebuggerDoesNotReadTheRunningMachinesBus)
{
    DebugMachine m;
    m.load(0x0000, {0xC3, 0x00, 0x00}); // JMP 0000
    m.stop();
    m.key(HK_F5);
    const long reads = m.ram->reads;
    m.platform->draw(); // once per host frame
    m.platform->draw();
    EXPECT_EQ(m.ram->reads, reads);
    m.run(1000);
    EXPECT_GT(m.ram->reads, reads); // the machine itself ran
}

TEST(DebugRunControl, TheMachineCreatesOneDebuggerAndKeepsIt)
{
    DebugMachine m;
    loadLoop(m);
    EXPECT_EQ(m.platform->getDebugger(), nullptr);
    m.stop();
    DebugWindow* first = m.platform->getDebugger();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getCaption(), "Debug: Test machine");
    EXPECT_EQ(first->getWindowKind(), PalWindow::KIND_DEBUGGER);
    m.platform->showDebugger();
    m.key(HK_F5);
    m.stop();
    EXPECT_EQ(m.platform->getDebugger(), first);
    EXPECT_TRUE(stoppedAt(m, m.cpu->getPC()));
}
