#pragma once
// An interrupt source that offers an 8080 RST to its processor at a fixed
// rate while it is switched on (a write with bit 0 set; bit 0 clear switches
// it off). A request the processor refuses is not kept: the next chance is
// one period later.
//
// Property: "active" (yes/no).
#include "core/AddressableDevice.h"
#include "core/IActive.h"

class Cpu8080Compatible;

class PeriodicInt8080 : public AddressableDevice, public IActive {
public:
    static constexpr int maxRst = 7;

    // hz must be positive; the period, in master-clock ticks, is at least 1.
    PeriodicInt8080(Cpu8080Compatible* cpu, int rst, int64_t hz);

    void runStep() override;
    void writeByte(int addr, uint8_t value) override { active = (value & 1) != 0; }
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    std::string getPropertyValue(const std::string& propertyName) override;

    bool isActive() const { return active; }
    int64_t getPeriod() const { return period; }

private:
    Cpu8080Compatible* cpu; // not owned, never null
    int rst;
    int64_t period;
    bool active = false;
};
