#pragma once
// An object bound to one code address: before the processor fetches the
// instruction there it calls trigger, and the hook may do work of its own and
// either let the instruction run (false) or take the step in its place (true;
// it must then have moved PC or made the processor the debug request, since
// the clock did not move). A signature of expected bytes at the address lets a
// hook stand aside when another ROM is loaded.
//
// Properties: "enabled" (yes/no; another word is accepted and changes
// nothing), "tapeRedirector" (object name), "signature" (hex digit pairs,
// appended on every assignment).
#include <cstdint>
#include <string>
#include <vector>

#include "core/EmuObject.h"

class Cpu;

class CpuHook : public EmuObject {
public:
    explicit CpuHook(uint16_t addr) : addr(addr) {}
    // Detaches itself: a machine deletes its children in creation order, so a
    // hook may go before its processor.
    ~CpuHook() override;

    virtual void setCpu(Cpu* newCpu) { cpu = newCpu; }
    virtual bool trigger() = 0;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    std::string getPropertyValue(const std::string& propertyName) override;

    void setSignature(const std::string& text);
    // Compares the signature with memory at addr, addr + 1, ... (wrapping at
    // 64 KiB) through the processor's bus without tags or waits.
    bool checkSignature();
    // What every hook that honours them asks first: enabled, and the
    // signature (if any) in memory.
    bool guardPasses() { return enabled && (!hasSignature || checkSignature()); }

    uint16_t getAddr() const { return addr; }
    Cpu* getCpu() const { return cpu; }
    bool isEnabled() const { return enabled; }
    void setEnabled(bool on) { enabled = on; }
    bool getHasSignature() const { return hasSignature; }
    const std::vector<uint8_t>& getSignature() const { return signature; }
    // The tape redirector the tape hooks work through (not owned, may be null).
    EmuObject* getTapeRedirector() const { return tapeRedirector; }

protected:
    Cpu* cpu = nullptr;                 // attached processor, not owned
    bool enabled = true;
    EmuObject* tapeRedirector = nullptr; // not owned; tape hooks cast it
    bool hasSignature = false;
    uint16_t addr;                      // hook address, fixed at construction
    std::vector<uint8_t> signature;     // bytes expected at addr, addr + 1, ...
};

// The factory's creator of a hook class: the hook address is the one
// required integer parameter, taken modulo 64 KiB; without it nothing is made.
template <class T>
EmuObject* createHookAt(const PropertyValueList& params)
{
    if (!params[0].isInt())
        return nullptr;
    return new T(static_cast<uint16_t>(params[0].asInt()));
}
