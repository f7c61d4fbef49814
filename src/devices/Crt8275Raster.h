#pragma once
// The raster of a Crt8275: counts the character clocks of every scan line
// (displayed part, then horizontal retrace), calls the machine core's hrtc
// after each line and vrtc at the start and end of vertical retrace, and tells
// its controller when a character row ends and a frame begins. Owned by the
// controller; its clock divider always equals the controller's.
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
    void setCore(PlatformCore* machineCore) { core = machineCore; }
    void setClockDivider(int divider) { clockDivider = divider; }
    int getRow() const { return row; }

private:
    void endOfRow(uint64_t t);

    Crt8275* crt;                  // the owner
    PlatformCore* core = nullptr;  // not owned
    bool inRetrace = false;        // the current line is in its horizontal retrace
    int row = 0;
    int line = 0;                  // line counter within the row
};
