#include "devices/Crt8275Raster.h"

#include "core/Emulation.h"
#include "core/PlatformCore.h"
#include "devices/Crt8275.h"

Crt8275Raster::Crt8275Raster(Crt8275* owner) : crt(owner)
{
    park();
}

void Crt8275Raster::park()
{
    paused = true;
    clock = IActive::parkedClock;
}

void Crt8275Raster::stop()
{
    park();
    inRetrace = false;
}

void Crt8275Raster::start()
{
    row = 0;
    line = 0;
    clock = theEmulation->getCurClock();
    paused = false;
    crt->startFrame();
    crt->runFrom(theEmulation->getCurClock());
}

void Crt8275Raster::runStep()
{
    // Two steps a scan line: the displayed characters, then the retrace.
    if (!inRetrace) {
        inRetrace = true;
        clock += static_cast<uint64_t>(crt->charsPerRow) * clockDivider;
        return;
    }
    uint64_t t = clock;
    inRetrace = false;
    clock += static_cast<uint64_t>(crt->hRetraceChars) * clockDivider;
    if (core)
        core->hrtc(false, line);
    line = (line + 1) % crt->linesPerRow;
    if (line != 0)
        return;
    endOfRow(t);
}

void Crt8275Raster::endOfRow(uint64_t t)
{
    ++row;
    crt->clock = clock;
    if (row <= crt->rowsPerFrame)
        crt->endRow(t);
    if (row == crt->rowsPerFrame) {
        crt->rasterFrameEnd();
        if (core)
            core->vrtc(true);
    } else if (row >= crt->rowsPerFrame + crt->vRetraceRows) {
        if (core)
            core->vrtc(false);
        crt->startFrame();
        crt->runFrom(clock);
        row = 0;
        line = 0;
    }
}
