// The Apogey renderer's colour modes and font halves, and the machine core's
// wiring of INTE, the retrace and the frame drawing.
#include <gtest/gtest.h>

#include "core/ScratchDir.h"
#include "devices/CrtRenderer.h"
#include "host/GeneralSoundSource.h"
#include "machines/apogey/ApogeyCore.h"
#include "machines/RendererDoubles.h"
#include "machines/apogey/ApogeyRenderer.h"
#include "support/TestEmulation.h"

namespace {

using CountingRenderer = machinetest::CountingRenderer<ApogeyRenderer>;

// The renderer's hooks and latching flags, opened for the tests.
class OpenApogeyRenderer : public machinetest::OpenCrt8275Renderer<ApogeyRenderer> {
public:
    // The three flags have to agree, and the return value then speaks for all of them. A mismatch
    // is recorded as a failure without stopping the test, so the reverse flag is returned even
    // then.
    bool attributesFromNextCell() const
    {
        EXPECT_EQ(reverseFromNextChar, highlightFromNextChar);
        EXPECT_EQ(reverseFromNextChar, gpaFromNextChar);
        return reverseFromNextChar;
    }
};

TEST(ApogeyRendererTest, ForegroundColourOfEachModeAndAttributeSet)
{
    // Declared first, so it exists before the renderer is built and is destroyed after it.
    TestEmulation emulation;
    OpenApogeyRenderer renderer;
    // Each row holds the mode, three attribute flags and the expected RGB colour. In colour mode
    // each flag takes one component out of white: the first blue, the second green, the third red,
    // so the first two together leave FF0000 and all three leave black. In mono only the third
    // flag counts, raising C0C0C0 to FFFFFF.
    machinetest::expectForegrounds(renderer, {
        {"color", false, false, false, 0xFFFFFF}, {"color", true, false, false, 0xFFFF00},
        {"color", false, true, false, 0xFF00FF},  {"color", false, false, true, 0x00FFFF},
        {"color", true, true, false, 0xFF0000},   {"color", true, true, true, 0x000000},
        {"mono", false, false, false, 0xC0C0C0},  {"mono", true, true, false, 0xC0C0C0},
        {"mono", false, false, true, 0xFFFFFF},   {"mono", true, true, true, 0xFFFFFF},
    });
}

TEST(ApogeyRendererTest, MonoTakesTheAttributesFromTheNextCellAndColourFromItsOwn)
{
    TestEmulation emulation;
    OpenApogeyRenderer renderer;
    EXPECT_EQ(renderer.getPropertyValue("colorMode"), "color");
    EXPECT_FALSE(renderer.attributesFromNextCell());
    // The words have to match exactly: a capital, an extra digit, a trailing space and an empty
    // word are each refused, and the mode stays as it was.
    for (const char* word : {"Color", "color1", "mono ", ""}) {
        EXPECT_FALSE(renderer.setProperty("colorMode", PropertyValueList{word})) << word;
        EXPECT_EQ(renderer.getPropertyValue("colorMode"), "color");
    }
    renderer.toggleColorMode();
    EXPECT_EQ(renderer.getPropertyValue("colorMode"), "mono");
    EXPECT_TRUE(renderer.attributesFromNextCell());
    renderer.toggleColorMode();
    EXPECT_EQ(renderer.getPropertyValue("colorMode"), "color");
    EXPECT_FALSE(renderer.attributesFromNextCell());
    // Setting the property has to move the latching flags just as the toggle does, or the mode and
    // the cell its attributes come from would disagree.
    ASSERT_TRUE(renderer.setProperty("colorMode", PropertyValueList{"mono"}));
    EXPECT_TRUE(renderer.attributesFromNextCell());
    // A reset keeps the chosen colour mode instead of going back to the default.
    renderer.reset();
    EXPECT_EQ(renderer.getPropertyValue("colorMode"), "mono");
    EXPECT_EQ(renderer.getPropertyValue("altRenderer"), "no");
}

TEST(ApogeyRendererTest, FontBankSelectsTheSecondHalfOfBothFonts)
{
    TestEmulation emulation;
    ScratchDir scratch;
    // Two halves of 1024 bytes for the main font, and below two of 4608 for the alternate one.
    scratch.write("main.fnt", std::string(2048, '\x55'));
    scratch.write("alt.fnt", std::string(2 * 4608, '\x11'));
    // Fonts too short for a second half, or for a whole one.
    scratch.write("half.fnt", std::string(1024, '\x55'));
    // Six bytes reach past offset 1024, and that is enough for the second half to be offered; the
    // file of exactly 1024 bytes gives a null pointer instead.
    scratch.write("short.fnt", std::string(1030, '\x55'));
    scratch.write("althalf.fnt", std::string(4608, '\x11'));
    struct Case {
        const char* main;
        const char* alt;
        int mainOffset; // of the second half; -1: none
        int altOffset;
    };
    const Case cases[] = {
        {"main.fnt", "alt.fnt", 1024, 4608},
        {"short.fnt", "althalf.fnt", 1024, -1},
        {"half.fnt", "missing.fnt", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.main);
        OpenApogeyRenderer renderer;
        renderer.setProperty("font", PropertyValueList{scratch.file(c.main)});
        renderer.setProperty("altFont", PropertyValueList{scratch.file(c.alt)});
        // Before any bank is chosen the fonts in use are the loaded ones from their first byte.
        EXPECT_EQ(renderer.mainFont(), renderer.loadedFont());
        EXPECT_EQ(renderer.alternateFont(), renderer.loadedAltFont());
        renderer.setFontBank(true);
        // Pointers are compared, not glyph bytes: each file is filled with one value, so its
        // halves could not be told apart by content.
        EXPECT_EQ(renderer.mainFont(), c.mainOffset < 0 ? nullptr : renderer.loadedFont() + c.mainOffset);
        EXPECT_EQ(renderer.alternateFont(), c.altOffset < 0 ? nullptr : renderer.loadedAltFont() + c.altOffset);
        renderer.setFontBank(false);
        EXPECT_EQ(renderer.mainFont(), renderer.loadedFont());
    }
}

TEST(ApogeyCoreTest, InteChoosesTheFontHalfAndEachRetraceRendersOneFrame)
{
    TestEmulation emulation;
    CountingRenderer renderer;
    // The core's property refers to the renderer by this name, so it is set before the property.
    renderer.setName("renderer");
    ApogeyCore core;
    ASSERT_TRUE(core.setProperty("crtRenderer", PropertyValueList{"renderer"}));
    core.inte(true);
    EXPECT_TRUE(renderer.getFontBank());
    core.inte(false);
    EXPECT_FALSE(renderer.getFontBank());
    machinetest::expectAFrameAtEachStartOfRetrace(core, renderer);
}

TEST(ApogeyCoreTest, MissingRendererOrWindowMakeTheCallsNoOps)
{
    TestEmulation emulation;
    ApogeyCore core;
    GeneralSoundSource notARenderer;
    notARenderer.setName("sound");
    // A name that belongs to an object of another type is refused like a name that nothing has,
    // and the core stays without a renderer for the calls below.
    EXPECT_FALSE(core.setProperty("crtRenderer", PropertyValueList{"sound"}));
    EXPECT_FALSE(core.setProperty("crtRenderer", PropertyValueList{"nothing"}));
    // With no renderer attached there is nothing to compare; the test only needs these three calls
    // to return.
    core.vrtc(true);
    core.inte(true);
    core.draw();

    CountingRenderer renderer;
    renderer.setName("renderer");
    ASSERT_TRUE(core.setProperty("crtRenderer", PropertyValueList{"renderer"}));
    core.draw(); // no window: nothing drawn
    EXPECT_EQ(renderer.frames, 0);
}

} // namespace
