#pragma once
// The scheduling interface: a device with its own clock in master-clock ticks.
// The scheduler repeatedly runs the unpaused device with the smallest clock;
// its step does the work due and moves the clock on. A clock of all ones is
// never picked, so a device parks itself by setting it.
#include <cstdint>

class IActive {
public:
    static constexpr uint64_t parkedClock = UINT64_MAX;

    IActive();
    virtual ~IActive();
    IActive(const IActive&) = delete;
    IActive& operator=(const IActive&) = delete;

    virtual void runStep() = 0;
    void syncClock();

    uint64_t clock = 0;
    bool paused = false;
};
