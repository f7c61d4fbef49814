#pragma once
// The PK8000's video circuit on its own: a renderer made at master time 0
// (the start of line 0's active part) on the shipped 240 MHz master clock,
// with a 16 KiB bank of video memory, stepped by hand through the raster. A
// register write "at line L, pixel clock p" happens at the master time when
// the beam is p pixel clocks past the end of the previous line's active part.
#include <gtest/gtest.h>

#include <cstdint>

#include "bus/Ram.h"
#include "core/Emulation.h"
#include "machines/pk8000/Pk8000Renderer.h"
#include "support/TestEmulation.h"

namespace pk8000test {

class Pk8000VideoRig {
public:
    static constexpr int64_t masterClock = 240000000;
    static constexpr uint64_t pixelTicks = masterClock / Pk8000Renderer::pixelClock;
    static constexpr uint64_t lineTicks = Pk8000Renderer::lineClocks * pixelTicks;
    static constexpr int frameLines = Pk8000Renderer::linesPerFrame;
    static constexpr int firstPictureLine = Pk8000Renderer::firstPictureLine;

    Pk8000VideoRig() { renderer.setScreenMemoryBank(0, &bank); }

    // The master time of pixel clock p of line (counted from the renderer's
    // start), for lines in the renderer's present line length.
    uint64_t at(int line, int p) const
    {
        const int active = renderer.isNarrowLine() ? Pk8000Renderer::narrowActiveClocks
                                                   : Pk8000Renderer::wideActiveClocks;
        return static_cast<uint64_t>(line - 1) * lineTicks + static_cast<uint64_t>(active) * pixelTicks +
               static_cast<uint64_t>(p) * pixelTicks;
    }

    // The raster's steps due up to t, as the scheduler takes them (a step due
    // at t comes first), and then the present time at t.
    void runTo(uint64_t t)
    {
        while (renderer.clock <= t) {
            emulation->advanceCurClock(renderer.clock);
            renderer.runStep();
        }
        emulation->advanceCurClock(t);
    }
    void runToLine(int line, int p) { runTo(at(line, p)); }
    // Through the end of frame `frame` (0 the first), which hands it out.
    void runThroughFrame(int frame) { runToLine((frame + 1) * frameLines, 0); }

    // The picture line y of frame `frame`, at pixel clock p.
    void runToPictureLine(int frame, int y, int p) { runToLine(frame * frameLines + firstPictureLine + y, p); }

    uint32_t pixel(int x, int y) const
    {
        CrtFrame frame = renderer.getFrame();
        EXPECT_NE(frame.pixels, nullptr);
        EXPECT_LT(x, frame.width);
        EXPECT_LT(y, frame.height);
        if (!frame.pixels || x >= frame.width || y >= frame.height)
            return 0xDEADBEEF;
        return frame.pixels[y * frame.width + x];
    }

    uint8_t* memory() { return bank.getBuffer(); }
    // A glyph line of code ch in the font at base.
    void glyphLine(int base, int ch, int line, uint8_t bits) { memory()[base + ch * 8 + line] = bits; }

    TestEmulation emulation{masterClock};
    Ram bank{Pk8000Renderer::bankSize};
    mutable Pk8000Renderer renderer;
};

} // namespace pk8000test
