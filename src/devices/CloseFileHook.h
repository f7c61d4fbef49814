#pragma once
// Closes the files of its tape redirectors when the processor reaches its
// address (the end of a ROM's tape code, the monitor's prompt), which also
// finishes a recording and clears a cancelled state. The instruction there
// runs as usual.
//
// Property: "addTapeRedirector" (object name; may be given several times,
// the files are closed in that order).
#include <vector>

#include "cpu/CpuHook.h"

class TapeRedirector;

class CloseFileHook : public CpuHook {
public:
    using CpuHook::CpuHook;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    bool trigger() override;

    const std::vector<TapeRedirector*>& getRedirectors() const { return redirectors; }

private:
    std::vector<TapeRedirector*> redirectors; // not owned
};
