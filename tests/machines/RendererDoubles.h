#pragma once
// Renderers opened or cut down for the tests of a machine's renderer, core
// and circuits.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/PlatformCore.h"
#include "devices/CrtRenderer.h"

namespace machinetest {

// Draws nothing and counts the frames asked of it.
template <class Renderer = CrtRenderer>
class CountingRenderer : public Renderer {
public:
    int frames = 0;
    void renderFrame() override { ++frames; }
};

// A character renderer's hooks opened: what it answers for a cell's
// attributes, and the fonts as they were read.
template <class Renderer>
class OpenCrt8275Renderer : public Renderer {
public:
    uint32_t fg(bool gpa0, bool gpa1, bool highlight) { return this->fgColorFor(gpa0, gpa1, highlight); }
    uint32_t bg(bool gpa0, bool gpa1, bool highlight) { return this->bgColorFor(gpa0, gpa1, highlight); }
    const uint8_t* mainFont() { return this->fontFor(false, false, false); }
    const uint8_t* alternateFont() { return this->altFontFor(false, false, false); }
    const uint8_t* loadedFont() const { return this->font; }
    const uint8_t* loadedAltFont() const { return this->altFont; }
};

// A core that renders at the start of every retrace and not at its end:
// two retraces from the core's present state give two frames.
template <class Renderer>
void expectAFrameAtEachStartOfRetrace(PlatformCore& core, const CountingRenderer<Renderer>& renderer)
{
    core.vrtc(false);
    EXPECT_EQ(renderer.frames, 0);
    core.vrtc(true);
    core.vrtc(false);
    core.vrtc(true);
    EXPECT_EQ(renderer.frames, 2);
}

} // namespace machinetest
