#pragma once
// The Partner's memory refresh: every 18 of its clocks the refresh logic
// takes one cycle of an 8257 channel, which costs the processor the bus time
// the DMA controller charges for it. The channel is the program's to set up
// (a disabled channel takes no cycle and costs nothing); the cycle's byte goes
// nowhere.
//
// The cycles are taken eight at a time, each group 144 clocks after the one
// before: the processor loses the same bus time over every 144 clocks, and
// the other devices are not stopped every 18 clocks for it, which would make
// the whole machine run at half its speed on the host.
//
// Properties (offered to EmuObject first): "frequency", "dma" (Dma8257 name,
// channel 0 to 3). Without a DMA controller it never runs.
#include "core/ActiveDevice.h"

class Dma8257;

class PartnerRamUpdater : public ActiveDevice {
public:
    static constexpr int clocksPerCycle = 18;
    static constexpr int cyclesPerStep = 8;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    void runStep() override;

private:
    Dma8257* dma = nullptr; // not owned
    int channel = 0;
};
