#pragma once
// A machine of a few parts assembled from a configuration text in a scratch
// directory, for tests that need the parts wired through their properties
// and a Platform around them (core, processor, loader).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "core/Platform.h"
#include "core/ScratchDir.h"
#include "support/TestEmulation.h"

namespace machinetest {

class MiniMachine {
public:
    // The master clock is the tests' usual one unless a machine needs another.
    explicit MiniMachine(const std::string& config, int64_t frequency = 16000000) : emulation(frequency)
    {
        scratch.write("machine.conf", config);
        platform = std::make_unique<Platform>(scratch.file("machine.conf"), "m");
    }
    ~MiniMachine() { platform.reset(); }

    template <class T>
    T* find(const std::string& name) const
    {
        return dynamic_cast<T*>(theEmulation->findObject("m." + name));
    }

    ScratchDir scratch;
    TestEmulation emulation;
    std::unique_ptr<Platform> platform;
};

} // namespace machinetest
