#pragma once
// What the 8080 and the Z80 both offer, so that machines, tape hooks, file
// loaders and the debugger drive either without knowing which: the register
// pairs, interrupt requests, a clockless return, the stack-access signal and
// the hooks, found per address in a table indexed by PC.
#include <cstdint>
#include <memory>
#include <vector>

#include "bus/AddrSpace.h"
#include "cpu/Cpu.h"

class Cpu8080Compatible : public Cpu {
public:
    static constexpr int addressCount = 0x10000;

    Cpu8080Compatible();
    ~Cpu8080Compatible() override;

    void addClock(int ticks) override;
    void addClocks(int ticks, int count) override;
    void addHook(CpuHook* hook) override;
    void removeHook(CpuHook* hook) override;

    // Requests a maskable interrupt that restarts at rstNumber * 8 (Z80 mode 2:
    // through the vector table). Answers the master-clock ticks its acceptance
    // cost, 0 when interrupts are disabled and the request is refused.
    virtual int interrupt(int rstNumber) = 0;
    // Pops PC as RET does, without clocks: hooks return from the routine they
    // replace with it.
    virtual void ret() = 0;

    virtual uint16_t getPC() = 0;
    virtual uint16_t getBC() = 0;
    virtual uint16_t getDE() = 0;
    virtual uint16_t getHL() = 0;
    virtual uint16_t getSP() = 0;
    // A in the high byte, the flag register in the low byte.
    virtual uint16_t getAF() = 0;
    virtual void setBC(uint16_t value) = 0;
    virtual void setDE(uint16_t value) = 0;
    virtual void setHL(uint16_t value) = 0;
    virtual void setSP(uint16_t value) = 0;
    virtual void setPC(uint16_t value) = 0;
    virtual void setAF(uint16_t value) = 0;
    // Sets the interrupt-enable state directly; the core is not told.
    virtual void setInte(bool on) = 0;
    virtual bool getInte() = 0;
    // Whether the memory access in progress is a stack access: decoders that
    // map the stack apart call it from inside readByte and writeByte.
    virtual bool isStackAccess() = 0;

    // The hooks attached at one address, in the order of attachment; null
    // when it has none.
    const std::vector<CpuHook*>* getHooksAt(uint16_t addr) const { return hookLists[addr]; }
    // The same question for the step's loop: a byte per address, so that the
    // test after every instruction is one load from a table an eighth the size.
    bool hasHooksAt(uint16_t addr) const { return hookedAddrs[addr] != 0; }

protected:
    // Step 1 of every step: the hooks at pc in order until one takes the step.
    // An address without hooks costs one null test.
    bool runHooks(uint16_t pc)
    {
        if (!hasHooksAt(pc))
            return false;
        return runHookList(pc);
    }

    // Memory access of the hot path: a byte of a page that the bus maps
    // straight onto plain memory is read or written in place, every other one
    // goes through memRead and memWrite. The same bytes, the same order, the
    // same waits, no call where a table serves. syncBusPages must run at the
    // start of every step that uses them (it is one compare while nothing
    // changes). With per-access waits the pages are there only where their
    // tags are known. A copy of the decoder made with mayWait false serves
    // only processors without them and leaves the test out.
    template <bool mayWait = true> [[gnu::always_inline]] uint8_t busRead(uint16_t addr)
    {
        const int index = addr >> AddrSpace::directPageBits;
        if (uint8_t* page = readPages[index]) {
            if (mayWait && cpuCycleWaits) [[unlikely]]
                chargeAccessWaits(readTags[index]);
            return page[addr & AddrSpace::directPageMask];
        }
        leftPlainMemory = true;
        return memRead(addr);
    }
    template <bool mayWait = true> [[gnu::always_inline]] void busWrite(uint16_t addr, uint8_t value)
    {
        const int index = addr >> AddrSpace::directPageBits;
        if (uint8_t* page = writePages[index]) {
            if (mayWait && cpuCycleWaits) [[unlikely]]
                chargeAccessWaits(writeTags[index]);
            page[addr & AddrSpace::directPageMask] = value;
        } else {
            leftPlainMemory = true;
            memWrite(addr, value);
        }
    }
    // A read that no instruction makes (the opcode bytes a wait model sees):
    // in place where a page allows, else the bus's plain readByte, never a
    // wait state.
    [[gnu::always_inline]] uint8_t peekByte(uint16_t addr)
    {
        if (uint8_t* page = readPages[addr >> AddrSpace::directPageBits])
            return page[addr & AddrSpace::directPageMask];
        leftPlainMemory = true;
        return addrSpace ? addrSpace->readByte(addr) : noBusValue;
    }
    void syncBusPages()
    {
        if (busGeneration != AddrSpace::getLayoutGeneration())
            rebuildBusPages();
    }
    // The opcode fetch that a wait model sees, with the tag of the memory it
    // came from: straight from a direct page, or the ordinary tagged read.
    [[gnu::always_inline]] uint8_t readTaggedOpcode(uint16_t addr, int* tag)
    {
        if (readTags)
            if (uint8_t* page = readPages[addr >> AddrSpace::directPageBits]) {
                *tag = readTags[addr >> AddrSpace::directPageBits];
                return page[addr & AddrSpace::directPageMask];
            }
        return addrSpace ? readByteTagged(addrSpace, addr, tag) : noBusValue;
    }

    // A processor whose accesses under a stack status word all go through
    // stackRead and stackWrite answers true; its bus may then be a decoder
    // that maps the stack apart (nonStackTarget), reached for those accesses
    // only, while every other access takes the direct pages of the decoder's
    // target.
    virtual bool routesStackAccesses() const { return false; }
    template <bool mayWait = true> [[gnu::always_inline]] uint8_t stackRead(uint16_t addr)
    {
        if (*stackSelection) [[unlikely]] {
            leftPlainMemory = true;
            return memRead(addr);
        }
        return busRead<mayWait>(addr);
    }
    template <bool mayWait = true> [[gnu::always_inline]] void stackWrite(uint16_t addr, uint8_t value)
    {
        if (*stackSelection) [[unlikely]] {
            leftPlainMemory = true;
            memWrite(addr, value);
        } else {
            busWrite<mayWait>(addr, value);
        }
    }

private:
    bool runHookList(uint16_t pc);
    void rebuildBusPages();

    uint8_t* const* readPages;  // the AddrSpace's direct pages, or all null
    uint8_t* const* writePages;
    const int* readTags;        // the tags reads of the direct pages report; null: not known
    const int* writeTags;       // the same for writes
    uint64_t busGeneration = 0; // the layout generation the pages are from
    // Non-zero while stack accesses must go to addrSpace, the rest taking the
    // pages: the decoder's own selection, or a constant 0.
    const int* stackSelection;

    // One entry per address, null or the list of hooks there.
    std::unique_ptr<std::vector<CpuHook*>*[]> hookLists;
    // Non-zero while hookLists[addr] is not null.
    std::unique_ptr<uint8_t[]> hookedAddrs;
};
