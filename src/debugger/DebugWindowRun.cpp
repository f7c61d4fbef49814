// DebugWindow: stopping, stepping, running and code breakpoints.
//
//   state     debug request                  running  window
//   stopped   set (this processor)           false    shown
//   stepping  clear; set again after one     true     shown
//             instruction by the processor
//   running   clear until a breakpoint or    true     hidden
//             another debug cause sets it
#include <algorithm>

#include "core/Emulation.h"
#include "cpu/Cpu8080Compatible.h"
#include "debugger/CodeBreakpoint.h"
#include "debugger/DebugWindow.h"

void DebugWindow::startDebugging()
{
    if (running)
        enterDebugger();
}

void DebugWindow::enterDebugger()
{
    running = false;
    // The temporary breakpoint lives until the next stop, whatever caused it.
    delete tempBreakpoint;
    tempBreakpoint = nullptr;
    snapshotIndex = 1 - snapshotIndex;
    fetchCpuState();
    listing.followPc(current().pc);
    show();
    redraw();
}

void DebugWindow::closeRequest()
{
    closeAndRun();
}

// The clock counter restarts from zero at the first resume after a run.
void DebugWindow::markClockOnResume()
{
    if (markOnResume)
        clockMark = clockCount();
}

void DebugWindow::resume(bool hideWindow, bool markNext)
{
    running = true;
    armBreakpoints();
    markOnResume = markNext;
    theEmulation->setDebugRequest(nullptr);
    if (hideWindow)
        hide();
}

void DebugWindow::step()
{
    markClockOnResume();
    if (cpu)
        cpu->setStepStop(true);
    resume(false, false);
}

void DebugWindow::stepOver()
{
    markClockOnResume();
    const uint16_t pc = current().pc;
    if (!isCallInstruction(pc)) {
        step();
        return;
    }
    if (tempBreakpoint || !cpu)
        return;
    tempBreakpoint = new CodeBreakpoint(static_cast<uint16_t>(pc + getInstructionLength(pc)));
    cpu->addHook(tempBreakpoint);
    resume(true, false);
}

void DebugWindow::runToCursor()
{
    markClockOnResume();
    if (tempBreakpoint || !cpu)
        return;
    tempBreakpoint = new CodeBreakpoint(listing.line(listing.cursorLine));
    cpu->addHook(tempBreakpoint);
    resume(true, true);
}

void DebugWindow::closeAndRun()
{
    markClockOnResume();
    resume(true, true);
}

void DebugWindow::skipInstruction()
{
    if (!cpu)
        return;
    const uint16_t pc = current().pc;
    cpu->setPC(static_cast<uint16_t>(pc + getInstructionLength(pc)));
    running = true;
    enterDebugger();
}

int DebugWindow::findBreakpoint(uint16_t addr) const
{
    for (int i = 0; i < static_cast<int>(breakpoints.size()); ++i)
        if (breakpoints[i].address == addr)
            return i;
    return -1;
}

void DebugWindow::toggleBreakpoint()
{
    const uint16_t a = listing.line(listing.cursorLine);
    const int i = findBreakpoint(a);
    if (i >= 0) {
        delete breakpoints[i].breakpoint; // detaches it from the processor
        breakpoints.erase(breakpoints.begin() + i);
        if (bpCursor >= static_cast<int>(breakpoints.size()))
            bpCursor = std::max(0, static_cast<int>(breakpoints.size()) - 1);
        if (breakpoints.empty() && section == DS_BREAKPOINTS)
            section = DS_CODE;
        return;
    }
    if (breakpoints.size() >= maxBreakpoints || !cpu)
        return;
    CodeBreakpoint* breakpoint = new CodeBreakpoint(a);
    cpu->addHook(breakpoint);
    breakpoints.push_back({a, breakpoint});
}

// Resuming from a breakpoint's own address executes the instruction under it
// once instead of stopping there at once.
void DebugWindow::armBreakpoints()
{
    const uint16_t pc = current().pc;
    for (BreakpointEntry& entry : breakpoints)
        if (entry.address == pc)
            entry.breakpoint->passCount = 1;
}
