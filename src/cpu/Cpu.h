#pragma once
// The processor every machine creates exactly one of: the buses it reaches
// memory and I/O through, the machine core that hears its interrupt-enable
// output, the start address, the hooks, the debugger options and the
// wait-state models. The scheduler calls runStep; each step runs one
// instruction (or lets one hook take its place) and moves the clock on by the
// instruction's clocks times the clock divider.
//
// Properties: "addrSpace", "ioAddrSpace" (none: I/O goes to the memory bus
// with the port on both address halves), "core", "addHook" (repeatable),
// "startAddr", "debugOnHalt", "debugOnIllegalCmd", "cpuWaits", "cpuCycleWaits".
#include <cstdint>
#include <string>
#include <vector>

#include "core/ActiveDevice.h"
#include "core/AddressableDevice.h"
#include "cpu/CpuCycleWaits.h"

class CpuHook;
class CpuWaits;
class PlatformCore;

class Cpu : public ActiveDevice {
public:
    static constexpr int type8080 = 0;
    static constexpr int typeZ80 = 1;
    // What a read answers when the processor has no bus at all.
    static constexpr uint8_t noBusValue = 0xFF;

    Cpu() = default;
    ~Cpu() override;

    virtual int getType() = 0;
    virtual void addClock(int ticks) {}
    // count charges of ticks each, the same as count calls of addClock.
    virtual void addClocks(int ticks, int count)
    {
        for (int i = 0; i < count; ++i)
            addClock(ticks);
    }
    virtual void addHook(CpuHook* hook);
    virtual void removeHook(CpuHook* hook);

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    std::string getPropertyValue(const std::string& propertyName) override;

    void setAddrSpace(AddressableDevice* device);
    void setIoAddrSpace(AddressableDevice* device);
    void setCore(PlatformCore* newCore) { core = newCore; }
    AddressableDevice* getAddrSpace() const { return addrSpace; }
    AddressableDevice* getIoAddrSpace() const { return ioAddrSpace; }
    PlatformCore* getCore() const { return core; }

    void setStartAddr(int addr) { startAddr = addr; }
    int getStartAddr() const { return startAddr; }
    void setHooksDisabled(bool disabled) { hooksDisabled = disabled; }
    bool getHooksDisabled() const { return hooksDisabled; }
    // The debugger's single step: after the next executed instruction the
    // processor clears it and becomes the emulation's debug request.
    void setStepStop(bool on) { stepStop = on; }
    bool getStepStop() const { return stepStop; }
    void setDebugOnHalt(bool on) { debugOnHalt = on; }
    bool getDebugOnHalt() const { return debugOnHalt; }
    void setDebugOnIllegalCmd(bool on) { debugOnIllegalCmd = on; }
    bool getDebugOnIllegalCmd() const { return debugOnIllegalCmd; }
    void setCpuWaits(CpuWaits* waits) { cpuWaits = waits; }
    CpuWaits* getCpuWaits() const { return cpuWaits; }
    void setCpuCycleWaits(CpuCycleWaits* waits);
    CpuCycleWaits* getCpuCycleWaits() const { return cpuCycleWaits; }

    const std::vector<CpuHook*>& getHooks() const { return hooks; }
    int getHookCount() const { return static_cast<int>(hooks.size()); }

    // One memory access through addrSpace; with a per-access wait model the
    // access is tagged and its waits go onto the clock at once.
    uint8_t memRead(int addr)
    {
        if (cpuCycleWaits)
            return memReadWaited(addr);
        return addrSpace ? addrSpace->readByte(addr) : noBusValue;
    }
    void memWrite(int addr, uint8_t value)
    {
        if (cpuCycleWaits)
            memWriteWaited(addr, value);
        else if (addrSpace)
            addrSpace->writeByte(addr, value);
    }
    // I/O carries no tag and never waits. Without an I/O bus an 8080 puts the
    // port number on both halves of the address bus, so the memory bus sees
    // port * 257.
    uint8_t ioRead(int port);
    void ioWrite(int port, uint8_t value);
    // The first clock at which the scheduler would pick another device: an
    // earlier-registered device wins ties, a later one does not.
    uint64_t runAheadLimit() const;

protected:
    // The waits of one memory access whose memory reported tag.
    void chargeAccessWaits(int tag)
    {
        clock += static_cast<uint64_t>(static_cast<int64_t>(clockDivider) * cpuCycleWaits->accessWaits(tag));
    }
    // The processor stops the scheduler and asks for its machine's debugger.
    void requestDebugger();
    // Tells the core of a change of the interrupt-enable output.
    void notifyInte(bool on);

    AddressableDevice* addrSpace = nullptr;   // memory bus, not owned
    AddressableDevice* ioAddrSpace = nullptr; // I/O bus, not owned, may be null
    PlatformCore* core = nullptr;             // hears inte, not owned
    int startAddr = 0;                        // PC after reset
    std::vector<CpuHook*> hooks;              // every attached hook, in order
    bool hooksDisabled = false;               // file loaders run without hooks
    bool stepStop = false;                    // debugger's single step pending
    bool debugOnHalt = false;
    bool debugOnIllegalCmd = false;
    CpuWaits* cpuWaits = nullptr;             // per-instruction waits, not owned
    CpuCycleWaits* cpuCycleWaits = nullptr;   // per-access waits, not owned
    // Set when a step reached beyond plain memory (a device, I/O, the core,
    // the debugger): a processor running ahead stops there and hands back to
    // the scheduler.
    bool leftPlainMemory = false;

private:
    uint8_t memReadWaited(int addr);
    void memWriteWaited(int addr, uint8_t value);
};
