// The scheduler's pick loop: every step scans all active devices for the
// earliest clock. Devices here do nothing but advance their clocks by periods
// of a few master ticks (as processors and timers do), so the time measured is
// the scan and the call.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "support/TestEmulation.h"
#include "core/ActiveDevice.h"

namespace {

class IdleDevice : public ActiveDevice {
public:
    explicit IdleDevice(uint64_t period) : period(period) {}
    void runStep() override
    {
        clock += period;
        ++steps;
    }
    uint64_t period;
    uint64_t steps = 0;
};

void schedulerPick(benchmark::State& state)
{
    const int deviceCount = static_cast<int>(state.range(0));
    TestEmulation emulation;
    // The sound mixer stays in the list (the scan still reads it) but never runs.
    for (IActive* device : emulation->getActiveDevices())
        device->paused = true;
    std::vector<std::unique_ptr<IdleDevice>> devices;
    for (int i = 0; i < deviceCount; ++i)
        devices.push_back(std::make_unique<IdleDevice>(4 + i % 7));

    constexpr uint64_t ticksPerRun = 100000;
    for (auto _ : state)
        emulation->runTicks(ticksPerRun);

    uint64_t steps = 0;
    for (const auto& device : devices)
        steps += device->steps;
    state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(ticksPerRun) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(schedulerPick)->Arg(2)->Arg(8)->Arg(32);
