#pragma once
// Renderers opened or cut down for the tests of a machine's renderer, core
// and circuits.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/PlatformCore.h"
#include "core/PropertyValueList.h"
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

// The foreground a colour mode gives a cell's attributes.
struct ForegroundCase {
    const char* mode;
    bool gpa0, gpa1, highlight;
    uint32_t fg;
};

// Each case's foreground, on black, with its mode chosen by "colorMode".
template <class Renderer>
void expectForegrounds(OpenCrt8275Renderer<Renderer>& renderer, const std::vector<ForegroundCase>& cases)
{
    for (const ForegroundCase& c : cases) {
        ASSERT_TRUE(renderer.setProperty("colorMode", PropertyValueList{c.mode}));
        EXPECT_EQ(renderer.fg(c.gpa0, c.gpa1, c.highlight), c.fg)
            << c.mode << " gpa0 " << c.gpa0 << " gpa1 " << c.gpa1 << " highlight " << c.highlight;
        EXPECT_EQ(renderer.bg(c.gpa0, c.gpa1, c.highlight), 0u);
    }
}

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
