#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "AttributeScreen.h"
#include "VideoMachine.h"
#include "core/ActiveDevice.h"

namespace {

using namespace video;

// The attribute screen's line: 80 characters and 12 of retrace at 12 ticks.
constexpr uint64_t displayTicks = 80 * charDivider;
constexpr uint64_t lineTicks = 92 * charDivider;
constexpr int linesPerRow = 12;

// One action at a time set later; parked until then.
class TimedAction : public ActiveDevice {
public:
    TimedAction()
    {
        paused = true;
        clock = parkedClock;
    }
    void at(uint64_t when, std::function<void()> what)
    {
        action = std::move(what);
        clock = when;
        paused = false;
    }
    void runStep() override
    {
        paused = true;
        clock = parkedClock;
        action();
    }

private:
    std::function<void()> action;
};

// Everything of the raster's timing that the rest of the machine sees.
struct RasterRecord {
    std::vector<uint64_t> vrtcOn;
    std::vector<uint64_t> vrtcOff;
    std::vector<uint64_t> screenReads;
    std::vector<int> charges;
    bool operator==(const RasterRecord&) const = default;
};

struct Change {
    const char* what;
    std::function<void(VideoMachine&)> make;
    int line; // of row 3, in the first frame
};

void resetWith(VideoMachine& m, uint8_t p1, uint8_t p2, uint8_t p3, uint8_t p4)
{
    m.crtReset(p1, p2, p3, p4);
    m.crtCommand(0x23);
}

struct RasterRun {
    RasterRecord record;
    int hrtcCalls = 0;
};

// The attribute screen started at t0 with change made at t0 plus changeAt
// (none when changeAt is empty), by a device registered before or after the
// controller; three frames recorded.
RasterRun runRaster(bool linesHeard, bool changerFirst, const Change* change, uint64_t changeAt)
{
    TestEmulation emulation{masterHz};
    std::optional<TimedAction> first;
    if (changerFirst)
        first.emplace();
    VideoMachine m;
    m.core->hearLines = linesHeard;
    TimedAction after;
    TimedAction& changer = changerFirst ? *first : after;

    theEmulation->runTicks(100);
    uint64_t t0 = theEmulation->getCurClock();
    fillAttributeScreen(*m.mem);
    programAttributeScreen(m);
    m.mem->readTimes.clear();
    m.cpu->charges.clear();
    if (change)
        changer.at(t0 + changeAt, [&] { change->make(m); });
    theEmulation->runTicks(3 * 27 * linesPerRow * lineTicks);

    RasterRun run;
    run.record = {m.core->vrtcOnTimes, m.core->vrtcOffTimes, m.mem->readTimes, m.cpu->charges};
    run.hrtcCalls = m.core->hrtcCalls;
    return run;
}

TEST(Crt8275Raster, RowStepsWithoutListenerKeepTheTimingOfLineSteps)
{
    // Each change mid-row, at and around the steps of a line: its display
    // start (offset 0) and its retrace (offset displayTicks).
    const Change changes[] = {
        {"characters per row", [](VideoMachine& m) { resetWith(m, 0x3F, 0x58, 0x7B, 0x55); }, 5},
        {"fewer lines per row", [](VideoMachine& m) { resetWith(m, 0x4F, 0x58, 0x77, 0x55); }, 5},
        {"fewer lines than the line reached", [](VideoMachine& m) { resetWith(m, 0x4F, 0x58, 0x73, 0x55); }, 9},
        {"longer retrace", [](VideoMachine& m) { resetWith(m, 0x4F, 0x58, 0x7B, 0x59); }, 5},
        {"controller reset", [](VideoMachine& m) { m.crt->reset(); }, 5},
        {"preset counters and restart", [](VideoMachine& m) { m.crtCommand(0xE0); m.crtCommand(0x23); }, 5},
    };
    const uint64_t offsets[] = {0, 1, 500, displayTicks - 1, displayTicks, displayTicks + 1, lineTicks - 1};
    const RasterRun unchanged = runRaster(true, false, nullptr, 0);
    EXPECT_EQ(runRaster(false, false, nullptr, 0).record, unchanged.record);

    for (const Change& change : changes) {
        for (uint64_t offset : offsets) {
            for (bool changerFirst : {false, true}) {
                uint64_t at = (3 * linesPerRow + change.line) * lineTicks + offset;
                RasterRun heard = runRaster(true, changerFirst, &change, at);
                RasterRun unheard = runRaster(false, changerFirst, &change, at);
                SCOPED_TRACE(testing::Message() << change.what << " at +" << offset << (changerFirst ? ", changer first" : ""));
                EXPECT_NE(heard.record, unchanged.record) << "the change shows";
                EXPECT_EQ(unheard.record, heard.record);
                EXPECT_LT(unheard.hrtcCalls * 4, heard.hrtcCalls) << "rows were skipped over";
            }
        }
    }
}

} // namespace
