#pragma once
// The raster of a Crt8275: counts the character clocks of every scan line
// (displayed part, then horizontal retrace), calls the machine core's hrtc
// after each line and vrtc at the start and end of vertical retrace, and tells
// its controller when a character row ends and a frame begins. Owned by the
// controller; its clock divider always equals the controller's.
//
// When the core does not listen to hrtc, the lines of a row have no effect
// but the row's end: the raster then skips from the start of a line straight
// to the retrace of the row's last line. Before the controller changes the
// line geometry mid-row (or the raster parks), beforeGeometryChange puts the
// raster where stepping line by line would have left it, so the timing is
// the same either way.
#include <cstdint>

#include "core/ActiveDevice.h"

class Crt8275;
class PlatformCore;

class Crt8275Raster : public ActiveDevice {
public:
    explicit Crt8275Raster(Crt8275* owner);

    void runStep() override;

    void start();
    void park();           // keeps inRetrace
    void stop();           // parks with inRetrace cleared (Preset Counters)
    void setCore(PlatformCore* machineCore);
    void setClockDivider(int divider);
    int getRow() const { return row; }
    // Called before characters per row, lines per row or the retrace length change.
    void beforeGeometryChange();

private:
    // The lines skipped over: the start of the first one and their timing.
    struct Skip {
        uint64_t from = 0;
        int fromLine = 0;
        uint64_t displayTicks = 0;
        uint64_t lineTicks = 0;
    };

    bool linesHeard() const;
    void skipToLastRetrace();
    void endOfRow(uint64_t t);

    Crt8275* crt;                  // the owner
    PlatformCore* core = nullptr;  // not owned
    bool inRetrace = false;        // the current line is in its horizontal retrace
    int row = 0;
    int line = 0;                  // line counter within the row
    bool skipping = false;         // the clock is at the row's last retrace, skip holds what was skipped
    Skip skip;
};
