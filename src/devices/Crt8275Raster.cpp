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
    beforeGeometryChange();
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
    skipping = false;
    row = 0;
    line = 0;
    clock = theEmulation->getCurClock();
    paused = false;
    crt->startFrame();
    crt->runFrom(theEmulation->getCurClock());
}

void Crt8275Raster::setCore(PlatformCore* machineCore)
{
    beforeGeometryChange();
    core = machineCore;
}

void Crt8275Raster::setClockDivider(int divider)
{
    beforeGeometryChange();
    clockDivider = divider;
}

bool Crt8275Raster::linesHeard() const
{
    return core && core->hearsHrtc();
}

void Crt8275Raster::runStep()
{
    // Two steps a scan line: the displayed characters, then the retrace.
    if (!inRetrace) {
        if (!linesHeard() && line < crt->linesPerRow) {
            skipToLastRetrace();
            return;
        }
        inRetrace = true;
        clock += static_cast<uint64_t>(crt->charsPerRow) * clockDivider;
        return;
    }
    skipping = false;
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

void Crt8275Raster::skipToLastRetrace()
{
    skip.from = clock;
    skip.fromLine = line;
    skip.displayTicks = static_cast<uint64_t>(crt->charsPerRow) * clockDivider;
    skip.lineTicks = skip.displayTicks + static_cast<uint64_t>(crt->hRetraceChars) * clockDivider;
    int lastLine = crt->linesPerRow - 1;
    clock += static_cast<uint64_t>(lastLine - line) * skip.lineTicks + skip.displayTicks;
    line = lastLine;
    inRetrace = true;
    skipping = true;
}

void Crt8275Raster::beforeGeometryChange()
{
    if (!skipping)
        return;
    skipping = false;
    // The steps skipped: a line's display start at from + k * lineTicks (the
    // first already taken), its retrace displayTicks later. Find the first one
    // still due now; one at exactly now is due unless the raster would have
    // had its turn before the device making the change.
    const uint64_t now = theEmulation->getCurClock();
    if (now >= clock)
        return; // the row's last retrace, where the clock already is, is due
    const uint64_t elapsed = now - skip.from;
    const uint64_t k = elapsed / skip.lineTicks;
    const uint64_t intoLine = elapsed % skip.lineTicks;
    const bool turnTaken = theEmulation->hadTurnAtCurClock(this);
    const uint64_t lineStart = skip.from + k * skip.lineTicks;
    int due = skip.fromLine + static_cast<int>(k);
    if (intoLine == 0 && k > 0 && !turnTaken) {
        inRetrace = false;
        clock = lineStart;
    } else if (intoLine < skip.displayTicks || (intoLine == skip.displayTicks && !turnTaken)) {
        inRetrace = true;
        clock = lineStart + skip.displayTicks;
    } else {
        ++due;
        inRetrace = false;
        clock = lineStart + skip.lineTicks;
    }
    line = due;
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
