/*
 * Wires a processor to its buses, core, hooks and wait models by property name, and carries out
 * the accesses that are not done inline. memRead and memWrite come here only when a per-access
 * wait model is set. I/O, debugger requests and interrupt-enable changes set leftPlainMemory, so
 * that a processor running ahead hands back to the scheduler. Replacing the memory bus or the
 * per-access wait model announces a layout change, on which derived processors rebuild their
 * direct pages.
 */
#include "cpu/Cpu.h"

#include <algorithm>

#include "bus/AddrSpace.h"
#include "core/Emulation.h"
#include "core/PlatformCore.h"
#include "core/PropertyParsers.h"
#include "cpu/CpuHook.h"
#include "cpu/CpuWaits.h"

Cpu::~Cpu()
{
    // Hooks of the configuration belong to the machine and are only detached;
    // nameless ones (the debugger's breakpoints) were made for this processor
    // and go with it. A hook attached twice is handled once.
    std::vector<CpuHook*> attached = hooks;
    // The loop walks the copy, so hooks is already empty whatever setCpu or a hook's destructor
    // does.
    hooks.clear();
    std::vector<CpuHook*> done;
    for (CpuHook* hook : attached) {
        if (std::find(done.begin(), done.end(), hook) != done.end())
            continue;
        done.push_back(hook);
        hook->setCpu(nullptr);
        if (hook->nameRef().empty())
            delete hook;
    }
}

void Cpu::addHook(CpuHook* hook)
{
    // Duplicates are not filtered: a hook added twice stands in the list twice.
    hooks.push_back(hook);
    hook->setCpu(this);
}

void Cpu::removeHook(CpuHook* hook)
{
    // Erases every occurrence, so one call undoes repeated additions.
    std::erase(hooks, hook);
    // A detached hook forgets its processor, so that deleting it later, after
    // the processor has gone, touches nothing.
    if (hook->getCpu() == this)
        hook->setCpu(nullptr);
}

void Cpu::setAddrSpace(AddressableDevice* device)
{
    addrSpace = device;
    // Without this, syncBusPages would see an unchanged generation and go on using the old bus's
    // pages.
    AddrSpace::layoutChanged();
}

void Cpu::setIoAddrSpace(AddressableDevice* device)
{
    // No layout change is announced, since I/O never goes through the direct pages.
    ioAddrSpace = device;
}

void Cpu::setCpuCycleWaits(CpuCycleWaits* waits)
{
    cpuCycleWaits = waits;
    // Whether direct pages may be used depends on this model: with one set, their tags must be
    // known.
    AddrSpace::layoutChanged();
}

bool Cpu::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    // The base class is asked first, so a name it accepts never reaches the tests below.
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "addrSpace") {
        AddressableDevice* device = nullptr;
        // A failed lookup returns before the setter, leaving the earlier wiring in place.
        if (!borrowObject(values[0], device))
            return false;
        setAddrSpace(device);
        return true;
    }
    if (propertyName == "ioAddrSpace") {
        AddressableDevice* device = nullptr;
        if (!borrowObject(values[0], device))
            return false;
        setIoAddrSpace(device);
        return true;
    }
    if (propertyName == "core") {
        PlatformCore* found = nullptr;
        if (!borrowObject(values[0], found))
            return false;
        setCore(found);
        return true;
    }
    if (propertyName == "addHook") {
        CpuHook* hook = nullptr;
        if (!borrowObject(values[0], hook))
            return false;
        addHook(hook);
        return true;
    }
    if (propertyName == "startAddr") {
        return parseAddress(values[0], startAddr);
    }
    if (propertyName == "debugOnHalt")
        return parseYesNo(values[0], debugOnHalt);
    if (propertyName == "debugOnIllegalCmd")
        return parseYesNo(values[0], debugOnIllegalCmd);
    if (propertyName == "cpuWaits") {
        CpuWaits* waits = nullptr;
        if (!borrowObject(values[0], waits))
            return false;
        setCpuWaits(waits);
        return true;
    }
    if (propertyName == "cpuCycleWaits") {
        CpuCycleWaits* waits = nullptr;
        if (!borrowObject(values[0], waits))
            return false;
        setCpuCycleWaits(waits);
        return true;
    }
    return false;
}

std::string Cpu::getPropertyValue(const std::string& propertyName)
{
    if (propertyName == "debugOnHalt")
        return yesNo(debugOnHalt);
    if (propertyName == "debugOnIllegalCmd")
        return yesNo(debugOnIllegalCmd);
    return EmuObject::getPropertyValue(propertyName);
}

uint8_t Cpu::memReadWaited(int addr)
{
    // Without a bus the tag stays 0, and the access is still charged the waits of tag 0.
    int tag = 0;
    uint8_t value = addrSpace ? readByteTagged(addrSpace, addr, &tag) : noBusValue;
    chargeAccessWaits(tag);
    return value;
}

void Cpu::memWriteWaited(int addr, uint8_t value)
{
    int tag = 0;
    if (addrSpace)
        writeByteTagged(addrSpace, addr, value, &tag);
    chargeAccessWaits(tag);
}

uint8_t Cpu::ioRead(int port)
{
    leftPlainMemory = true;
    if (ioAddrSpace)
        return ioAddrSpace->readByte(port);
    if (!addrSpace)
        return noBusValue;
    // Port 0x12 becomes address 0x1212. readByte is called directly, so no waits are charged even
    // with a wait model.
    return addrSpace->readByte((port & 0xFF) * 257);
}

void Cpu::ioWrite(int port, uint8_t value)
{
    leftPlainMemory = true;
    if (ioAddrSpace)
        ioAddrSpace->writeByte(port, value);
    else if (addrSpace)
        addrSpace->writeByte((port & 0xFF) * 257, value);
}

void Cpu::requestDebugger()
{
    leftPlainMemory = true;
    theEmulation->setDebugRequest(this);
}

void Cpu::notifyInte(bool on)
{
    leftPlainMemory = true;
    if (core)
        core->inte(on);
}

uint64_t Cpu::runAheadLimit() const
{
    return theEmulation->runAheadLimit(this);
}
