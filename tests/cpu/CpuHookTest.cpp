// Hooks by address, their order, stepStop around them, Ret8080Hook with its
// signature, and who detaches and deletes whom.
#include "Cpu8080Fixture.h"

#include <functional>

#include "core/ObjectFactory.h"
#include "cpu/CpuHook.h"
#include "cpu/Ret8080Hook.h"

namespace i8080test {
namespace {

// Attaches hooks to a processor and checks when they are asked, what their answer does to the
// step, and who owns them. A hook at the current PC is asked before the instruction runs: true
// takes the step at no cost, false lets the instruction execute. This class takes its answer from
// a function given by the test, counts how often it was asked, and can report its own destruction
// through a flag. The later tests use Ret8080Hook, which returns from a routine in place of
// running it, provided it is enabled and any signature it has matches memory.
class ScriptedHook : public CpuHook {
public:
    // The flag belongs to the caller and must outlive the hook, since the destructor writes to it.
    ScriptedHook(uint16_t addr, std::function<bool()> action, bool* deleted = nullptr)
        : CpuHook(addr), action(std::move(action)), deleted(deleted)
    {
    }
    ~ScriptedHook() override
    {
        if (deleted)
            *deleted = true;
    }
    bool trigger() override
    {
        // Counted before the action runs, so a hook that declines the step still counts as asked.
        ++calls;
        return action();
    }
    std::function<bool()> action;
    bool* deleted;
    int calls = 0;
};

using CpuHookTest = Cpu8080Test;

TEST_F(CpuHookTest, HooksAtOneAddressAreAskedInOrderUntilOneTakesTheStep)
{
    bool firstAnswer = false;
    // Captured by reference, so the test can change the answer later without attaching another
    // hook.
    ScriptedHook first(codeAddr, [&] { return firstAnswer; });
    ScriptedHook second(codeAddr, [&] {
        cpu.setPC(0x2000);
        return true;
    });
    // Naming a hook keeps it out of the processor's ownership; nameless ones are deleted along
    // with the processor, which would be wrong for objects on the stack.
    first.setName("first");
    second.setName("second");
    cpu.addHook(&first);
    cpu.addHook(&second);
    load({0x00});
    EXPECT_EQ(step(), 0) << "a step taken by a hook costs nothing";
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(cpu.getPC(), 0x2000);

    // Once the first hook takes the step, the second is not asked: its count stays at one.
    firstAnswer = true;
    cpu.setPC(codeAddr);
    step();
    EXPECT_EQ(first.calls, 2);
    EXPECT_EQ(second.calls, 1);
}

TEST_F(CpuHookTest, HooksAreSkippedWhileDisabledAndCostNothingElsewhere)
{
    ScriptedHook hook(codeAddr, [] { return false; });
    hook.setName("hook");
    cpu.addHook(&hook);
    load({0x00, 0x00});
    cpu.setHooksDisabled(true);
    // The NOP runs although a hook sits on it, which leaves PC at codeAddr + 1 for the next step.
    step();
    EXPECT_EQ(hook.calls, 0);
    cpu.setHooksDisabled(false);
    step(); // at codeAddr + 1: no hook there
    EXPECT_EQ(hook.calls, 0);
    cpu.setPC(codeAddr);
    EXPECT_EQ(step(), 4) << "a hook answering false lets the instruction run";
    EXPECT_EQ(hook.calls, 1);
}

TEST_F(CpuHookTest, StepStopWaitsForAnExecutedInstruction)
{
    ScriptedHook hook(codeAddr, [&] {
        cpu.setPC(0x2000);
        return true;
    });
    hook.setName("hook");
    cpu.addHook(&hook);
    load({0x00});
    mem()[0x2000] = 0x00;
    cpu.setStepStop(true);
    // The hook takes this step and moves PC, so no instruction has run: the stop stays armed and
    // the debugger is not asked for.
    step();
    EXPECT_EQ(emulation->getDebugRequest(), nullptr);
    EXPECT_TRUE(cpu.getStepStop());
    // Runs the NOP at 0x2000. That counts as the awaited instruction, so the request is raised and
    // the stop disarms itself.
    step();
    EXPECT_EQ(emulation->getDebugRequest(), &cpu);
    EXPECT_FALSE(cpu.getStepStop());
    EXPECT_EQ(cpu.getPC(), 0x2001);
}

TEST_F(CpuHookTest, RemovingTheLastHookEmptiesItsAddress)
{
    ScriptedHook hook(0x1234, [] { return false; });
    hook.setName("hook");
    cpu.addHook(&hook);
    ASSERT_NE(cpu.getHooksAt(0x1234), nullptr);
    EXPECT_EQ(hook.getCpu(), &cpu);
    cpu.removeHook(&hook);
    // An address without hooks yields null rather than an empty list, so callers must check before
    // using the result.
    EXPECT_EQ(cpu.getHooksAt(0x1234), nullptr);
    EXPECT_EQ(cpu.getHookCount(), 0);
    EXPECT_EQ(hook.getCpu(), nullptr);
    cpu.addHook(&hook);
    ASSERT_NE(cpu.getHooksAt(0x1234), nullptr);
    // Attaching again after a removal gives one entry, with nothing left over from the first time.
    EXPECT_EQ(cpu.getHooksAt(0x1234)->size(), 1u);
}

TEST_F(CpuHookTest, AHookNamedTwiceIsAskedTwice)
{
    ScriptedHook hook(codeAddr, [] { return false; });
    hook.setName("twice");
    PropertyValueList name("twice");
    // The property finds the hook by its name. Attaching does not look for duplicates, so the
    // second call adds a second entry and one step asks the hook twice.
    ASSERT_TRUE(cpu.setProperty("addHook", name));
    ASSERT_TRUE(cpu.setProperty("addHook", name));
    load({0x00});
    step();
    EXPECT_EQ(hook.calls, 2);
    PropertyValueList missing("nothing");
    // An unknown name is refused and leaves the count at two.
    EXPECT_FALSE(cpu.setProperty("addHook", missing));
    EXPECT_EQ(cpu.getHookCount(), 2);
}

TEST_F(CpuHookTest, AHookDetachesItselfWhenDeleted)
{
    auto* hook = new ScriptedHook(codeAddr, [] { return true; });
    hook->setName("short-lived");
    cpu.addHook(hook);
    delete hook;
    EXPECT_EQ(cpu.getHooksAt(codeAddr), nullptr);
    EXPECT_EQ(cpu.getHookCount(), 0);
    load({0x00});
    // The hook would have answered true and made the step cost 0; 4 clocks show that the NOP ran
    // without it.
    EXPECT_EQ(step(), 4);
}

TEST_F(CpuHookTest, AHookRemovedBeforeItsProcessorDiesIsDeletedSafelyAfterIt)
{
    bool deleted = false;
    auto* hook = new ScriptedHook(0x100, [] { return false; }, &deleted);
    hook->setName("breakpoint");
    {
        // The inner scope destroys the processor while the hook lives on.
        Cpu8080 doomed;
        doomed.addHook(hook);
        ASSERT_EQ(hook->getCpu(), &doomed);
        doomed.removeHook(hook);
        // Forgetting the processor is what keeps the later delete off it.
        EXPECT_EQ(hook->getCpu(), nullptr);
        EXPECT_EQ(doomed.getHooksAt(0x100), nullptr);
    }
    EXPECT_FALSE(deleted) << "the processor deleted a hook it no longer had";
    delete hook;
    EXPECT_TRUE(deleted);
}

TEST_F(CpuHookTest, TheProcessorDeletesOnlyItsNamelessHooks)
{
    bool namelessDeleted = false;
    bool namedDeleted = false;
    auto* nameless = new ScriptedHook(0x100, [] { return false; }, &namelessDeleted);
    ScriptedHook named(0x100, [] { return false; }, &namedDeleted);
    named.setName("machine-hook");
    {
        Cpu8080 doomed;
        doomed.addHook(nameless);
        // The same pointer is now listed twice, so the processor's teardown must not treat each
        // entry as a separate object to delete.
        doomed.addHook(nameless);
        doomed.addHook(&named);
    }
    EXPECT_TRUE(namelessDeleted);
    EXPECT_FALSE(namedDeleted);
    // Although the named hook is not deleted, the dying processor detaches it, so it keeps no
    // pointer to a processor that is gone.
    EXPECT_EQ(named.getCpu(), nullptr);
}

// --- Ret8080Hook ------------------------------------------------------------------------------

class Ret8080HookTest : public Cpu8080Test {
protected:
    static constexpr uint16_t routine = 0x2000;

    // Leaves PC on a CALL to the routine: the first step enters it, and the second meets the hook
    // at its first instruction.
    Ret8080HookTest()
    {
        hook.setName("ret");
        cpu.addHook(&hook);
        load({0xCD, 0x00, 0x20}); // CALL 2000
        mem()[routine] = 0x3C;    // INR A
    }

    void setProperty(const char* name, const char* value)
    {
        PropertyValueList values(value);
        EXPECT_TRUE(hook.setProperty(name, values)) << name;
    }

    // Declared in the derived fixture, so it is destroyed before the processor in the base and can
    // still detach itself from it.
    Ret8080Hook hook{routine};
};

TEST_F(Ret8080HookTest, ReturnsAtOnceWhileTheSignatureMatches)
{
    // The one signature byte equals the INR A planted at the routine's start.
    setProperty("signature", "3C");
    EXPECT_EQ(step(), 17);
    // The hook pops the return address that CALL pushed: PC becomes 0x1003 and SP is back where it
    // began, at no cost in clocks.
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(cpu.getPC(), codeAddr + 3);
    EXPECT_EQ(cpu.getSP(), stackAddr);

    // The first byte no longer matches 3C, so the hook declines and the NOP now standing there
    // runs for 4 clocks.
    mem()[routine] = 0x00; // another ROM
    cpu.setPC(codeAddr);
    step();
    EXPECT_EQ(step(), 4) << "the routine runs";
    EXPECT_EQ(cpu.getPC(), routine + 1);
}

TEST_F(Ret8080HookTest, DisabledHookLetsTheRoutineRun)
{
    setProperty("enabled", "no");
    EXPECT_EQ(hook.getPropertyValue("enabled"), "no");
    // A word that is neither yes nor no is accepted without an error but leaves the setting as it
    // was.
    setProperty("enabled", "perhaps");
    EXPECT_EQ(hook.getPropertyValue("enabled"), "no");
    step();
    step();
    EXPECT_EQ(cpu.getPC(), routine + 1);
    setProperty("enabled", "yes");
    cpu.setPC(codeAddr);
    step();
    step();
    EXPECT_EQ(cpu.getPC(), codeAddr + 3);
}

TEST_F(Ret8080HookTest, SignatureTextsAppendPairs)
{
    // Digits are taken in pairs, so the odd fifth digit is dropped and C3 F8 remains. A further
    // text adds to the bytes already there instead of replacing them.
    setProperty("signature", "C3F80");
    EXPECT_EQ(hook.getSignature(), (std::vector<uint8_t>{0xC3, 0xF8}));
    setProperty("signature", "00");
    EXPECT_EQ(hook.getSignature(), (std::vector<uint8_t>{0xC3, 0xF8, 0x00}));
    Ret8080Hook empty(0);
    PropertyValueList single("7");
    // A single digit forms no pair, so the hook still counts as having no signature.
    empty.setProperty("signature", single);
    EXPECT_FALSE(empty.getHasSignature());
    PropertyValueList lower("c3f8");
    empty.setProperty("signature", lower);
    EXPECT_EQ(empty.getSignature(), (std::vector<uint8_t>{0xC3, 0xF8}));
}

TEST_F(Ret8080HookTest, SignatureWrapsAtTheTopOfMemory)
{
    Ret8080Hook top(0xFFFF);
    cpu.addHook(&top);
    top.setName("top");
    // The second signature byte lies past 0xFFFF and is looked up at 0x0000; changing only that
    // byte must break the match.
    mem()[0xFFFF] = 0xAA;
    mem()[0x0000] = 0xBB;
    top.setSignature("AABB");
    EXPECT_TRUE(top.checkSignature());
    mem()[0x0000] = 0xBC;
    EXPECT_FALSE(top.checkSignature());
}

TEST_F(Ret8080HookTest, FactoryTakesTheAddressModulo64K)
{
    // Only the low 16 bits are kept: 0x1F803 becomes 0xF803.
    PropertyValueList params("0x1F803");
    EmuObject* made = ObjectFactory::instance().create("Ret8080Hook", params);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<Ret8080Hook*>(made)->getAddr(), 0xF803);
    delete made;
    PropertyValueList bad("here");
    EXPECT_EQ(ObjectFactory::instance().create("Ret8080Hook", bad), nullptr);
    // This name belongs to the fixture's hook: the object exists but is no Cpu8080, so nothing is
    // created.
    PropertyValueList notACpu("ret");
    EXPECT_EQ(ObjectFactory::instance().create("Cpu8080StatusWordSpace", notACpu), nullptr);
}

// --- Processor properties ---------------------------------------------------------------------

TEST_F(Cpu8080Test, ProcessorProperties)
{
    space.setName("bus");
    PropertyValueList bus("bus");
    EXPECT_TRUE(cpu.setProperty("addrSpace", bus));
    PropertyValueList nothing("nothing");
    // Each of these properties takes the name of an object; an unknown name is refused, and the
    // bus set above stays in place.
    for (const char* name : {"addrSpace", "ioAddrSpace", "core", "addHook", "cpuWaits", "cpuCycleWaits"})
        EXPECT_FALSE(cpu.setProperty(name, nothing)) << name;
    EXPECT_EQ(cpu.getAddrSpace(), &space);
    EXPECT_FALSE(cpu.setProperty("cpuWaits", bus)) << "an object of another class";

    PropertyValueList start("0xF800");
    EXPECT_TRUE(cpu.setProperty("startAddr", start));
    EXPECT_EQ(cpu.getStartAddr(), 0xF800);
    PropertyValueList word("top");
    // Text that is not a number is refused and the earlier start address survives.
    EXPECT_FALSE(cpu.setProperty("startAddr", word));
    EXPECT_EQ(cpu.getStartAddr(), 0xF800);

    EXPECT_EQ(cpu.getPropertyValue("debugOnHalt"), "no");
    PropertyValueList yes("yes");
    EXPECT_TRUE(cpu.setProperty("debugOnHalt", yes));
    EXPECT_FALSE(cpu.setProperty("debugOnIllegalCmd", word));
    EXPECT_EQ(cpu.getPropertyValue("debugOnHalt"), "yes");
    EXPECT_EQ(cpu.getPropertyValue("debugOnIllegalCmd"), "no");
    // The start address can be set by property but reads back as an empty text, unlike the yes/no
    // options.
    EXPECT_EQ(cpu.getPropertyValue("startAddr"), "");
    EXPECT_FALSE(cpu.setProperty("noSuchProperty", yes));
}

} // namespace
} // namespace i8080test
