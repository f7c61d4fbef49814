// The RK-86 renderer's colour modes and the machine core's wiring of the
// retrace, INTE and frame drawing.
#include <gtest/gtest.h>

#include "devices/CrtRenderer.h"
#include "host/GeneralSoundSource.h"
#include "host/Pal.h"
#include "machines/MiniMachine.h"
#include "machines/RendererDoubles.h"
#include "machines/rk86/Rk86Core.h"
#include "machines/rk86/Rk86Renderer.h"

using namespace machinetest;

namespace {

using OpenRk86Renderer = OpenCrt8275Renderer<Rk86Renderer>;

// In "mono" the three attribute flags change nothing. In "color1" each flag turns on one byte of
// the pixel: the first the middle byte, the second the low, the third the high, so first and third
// together give 0xFFFF00; with no flag set the text is grey, not black. "color2" works the other
// way round: it starts from 0xFFFFFF and each flag clears a byte, the first the high, the second
// the middle, the third the low, so all three leave black.
TEST(Rk86RendererTest, ForegroundColourOfEachModeAndAttributeSet)
{
    TestEmulation emulation;
    OpenRk86Renderer renderer;
    expectForegrounds(renderer, {
        {"mono", false, false, false, 0xC0C0C0},  {"mono", true, true, true, 0xC0C0C0},
        {"color1", false, false, false, 0xC0C0C0}, {"color1", true, false, false, 0x00FF00},
        {"color1", false, true, false, 0x0000FF},  {"color1", false, false, true, 0xFF0000},
        {"color1", true, false, true, 0xFFFF00},   {"color1", true, true, true, 0xFFFFFF},
        {"color2", false, false, false, 0xFFFFFF}, {"color2", false, true, false, 0xFF00FF},
        {"color2", true, false, false, 0x00FFFF},  {"color2", false, false, true, 0xFFFF00},
        {"color2", true, true, true, 0x000000},
    });
}

TEST(Rk86RendererTest, ColorModeWordsToggleAndSurviveReset)
{
    TestEmulation emulation;
    Rk86Renderer renderer;
    EXPECT_EQ(renderer.getPropertyValue("colorMode"), "color1");
    // The words are matched exactly, capitals included, and a refused word leaves the current mode
    // as it was.
    for (const char* word : {"Mono", "color3", ""}) {
        EXPECT_FALSE(renderer.setProperty("colorMode", PropertyValueList{word})) << word;
        EXPECT_EQ(renderer.getPropertyValue("colorMode"), "color1");
    }
    // Starting from the default "color1", three toggles come back to it.
    const char* const cycle[] = {"color2", "mono", "color1"};
    for (const char* next : cycle) {
        renderer.toggleColorMode();
        EXPECT_EQ(renderer.getPropertyValue("colorMode"), next);
    }
    // "mono" differs from the default, so a reset that restored the default would show here.
    renderer.setProperty("colorMode", PropertyValueList{"mono"});
    renderer.reset();
    EXPECT_EQ(renderer.getPropertyValue("colorMode"), "mono");
    // The base's properties still answer.
    EXPECT_EQ(renderer.getPropertyValue("altRenderer"), "no");
    EXPECT_EQ(renderer.getPropertyValue("crtMode"), "No sync");
}

TEST(Rk86RendererTest, FontThatCannotBeReadIsReportedWithItsPath)
{
    TestEmulation emulation;
    Rk86Renderer renderer;
    // Setting the property succeeds even though the file can't be read; the failure shows only in
    // the log.
    EXPECT_TRUE(renderer.setProperty("font", PropertyValueList{"no-such-dir/font.bin"}));
    std::string log = recordingHost().log();
    EXPECT_NE(log.find("no-such-dir/font.bin"), std::string::npos) << log;
    EXPECT_NE(log.find(palMakeFullPath("no-such-dir/font.bin")), std::string::npos) << log;
}

TEST(Rk86CoreTest, EachStartOfRetraceRendersOneFrame)
{
    TestEmulation emulation;
    CountingRenderer<> renderer;
    // The core finds its renderer by object name, so the name must be set before the property is.
    renderer.setName("renderer");
    Rk86Core core;
    ASSERT_TRUE(core.setProperty("crtRenderer", PropertyValueList{"renderer"}));
    expectAFrameAtEachStartOfRetrace(core, renderer);
}

TEST(Rk86CoreTest, BeeperFollowsInte)
{
    MiniMachine m("Rk86Core core\n"
                  "Cpu8080 cpu\n"
                  "GeneralSoundSource beeper\n"
                  "core.beepSoundSource = &beeper\n");
    auto* core = m.find<Rk86Core>("core");
    auto* beeper = m.find<GeneralSoundSource>("beeper");
    ASSERT_TRUE(core && beeper);
    core->inte(true);
    // This result is dropped on purpose: reading ends the current sampling interval, so the next
    // sample covers just the 100 ticks with INTE high.
    beeper->sampleValue();
    m.emulation->runTicks(100); // less than one sound-mixer period
    EXPECT_EQ(beeper->sampleValue(), GeneralSoundSource::fullLevel);
    core->inte(false);
    m.emulation->runTicks(100);
    EXPECT_EQ(beeper->sampleValue(), 0);
}

TEST(Rk86CoreTest, MissingRendererBeeperOrWindowMakeTheCallsNoOps)
{
    TestEmulation emulation;
    Rk86Core core;
    // A name of an object of the wrong class, or of none, is refused.
    GeneralSoundSource notARenderer;
    notARenderer.setName("sound");
    EXPECT_FALSE(core.setProperty("crtRenderer", PropertyValueList{"sound"}));
    EXPECT_FALSE(core.setProperty("beepSoundSource", PropertyValueList{"nothing"}));
    // With neither object connected there is no result to compare; the calls only have to return.
    core.vrtc(true);
    core.inte(true);
    core.draw();

    CountingRenderer<> renderer;
    renderer.setName("renderer");
    // The renderer is now connected, so the missing window alone must stop the drawing.
    core.setProperty("crtRenderer", PropertyValueList{"renderer"});
    core.draw(); // no window: nothing drawn
    EXPECT_EQ(renderer.frames, 0);
}

} // namespace
