// The Mikrosha renderer's one colour and font halves, and the machine core's
// wiring of the retrace and the frame drawing.
#include <gtest/gtest.h>

#include "core/ScratchDir.h"
#include "host/GeneralSoundSource.h"
#include "machines/mikrosha/MikroshaCore.h"
#include "machines/RendererDoubles.h"
#include "machines/mikrosha/MikroshaRenderer.h"
#include "support/TestEmulation.h"

namespace {

using CountingRenderer = machinetest::CountingRenderer<MikroshaRenderer>;

// Derives from the renderer to make flags it keeps for its subclasses readable, so a test can
// check them without rendering a picture.
class OpenMikroshaRenderer : public machinetest::OpenCrt8275Renderer<MikroshaRenderer> {
public:
    bool reverseShown() const { return reverseEnabled; }
    // True only when all three flags are set, so a failure does not tell which one is clear.
    bool attributesFromNextCell() const { return reverseFromNextChar && highlightFromNextChar && gpaFromNextChar; }
};

TEST(MikroshaRendererTest, GreyOnBlackWhateverTheAttributesAndNoReverseVideo)
{
    TestEmulation emulation;
    OpenMikroshaRenderer renderer;
    // The low three bits of attrs run through all eight combinations: 5, for example, sets the
    // first and third arguments and clears the second.
    for (int attrs = 0; attrs < 8; ++attrs) {
        EXPECT_EQ(renderer.fg(attrs & 1, attrs & 2, attrs & 4), 0xC0C0C0u) << attrs;
        EXPECT_EQ(renderer.bg(attrs & 1, attrs & 2, attrs & 4), 0u) << attrs;
    }
    EXPECT_FALSE(renderer.reverseShown());
    EXPECT_TRUE(renderer.attributesFromNextCell());
    EXPECT_FALSE(renderer.setProperty("colorMode", PropertyValueList{"mono"}));
}

TEST(MikroshaRendererTest, FontBankSelectsTheSecondHalfOfBothFonts)
{
    TestEmulation emulation;
    ScratchDir scratch;
    scratch.write("main.fnt", std::string(2048, '\x55'));
    // One byte beyond 4608 is enough for the alternate font to count as having a second half;
    // half.fnt ends exactly at 1024, so its second half is expected to be null.
    scratch.write("alt.fnt", std::string(4608 + 1, '\x11'));
    scratch.write("half.fnt", std::string(1024, '\x55'));
    struct Case {
        const char* main;
        int mainOffset; // of the second half; -1: none
    };
    for (const Case& c : {Case{"main.fnt", 1024}, Case{"half.fnt", -1}}) {
        SCOPED_TRACE(c.main);
        OpenMikroshaRenderer renderer;
        renderer.setProperty("font", PropertyValueList{scratch.file(c.main)});
        renderer.setProperty("altFont", PropertyValueList{scratch.file("alt.fnt")});
        renderer.setFontBank(true);
        // Compares pointers, not glyph bytes: each file repeats a single value, so its contents
        // could not tell one half from the other.
        EXPECT_EQ(renderer.mainFont(), c.mainOffset < 0 ? nullptr : renderer.loadedFont() + c.mainOffset);
        EXPECT_EQ(renderer.alternateFont(), renderer.loadedAltFont() + 4608);
        renderer.setFontBank(false);
        EXPECT_EQ(renderer.mainFont(), renderer.loadedFont());
        EXPECT_EQ(renderer.alternateFont(), renderer.loadedAltFont());
    }
}

TEST(MikroshaCoreTest, EachStartOfRetraceRendersOneFrameAndInteDrivesNothing)
{
    TestEmulation emulation;
    CountingRenderer renderer;
    renderer.setName("renderer");
    MikroshaCore core;
    EXPECT_FALSE(core.setProperty("crtRenderer", PropertyValueList{"nothing"}));
    // The refused name has left the core without a renderer, and both calls must cope with that.
    core.vrtc(true);
    core.draw();
    GeneralSoundSource notARenderer;
    notARenderer.setName("sound");
    // This name does exist, so the refusal here is about the object's type.
    EXPECT_FALSE(core.setProperty("crtRenderer", PropertyValueList{"sound"}));
    ASSERT_TRUE(core.setProperty("crtRenderer", PropertyValueList{"renderer"}));
    machinetest::expectAFrameAtEachStartOfRetrace(core, renderer);
    core.inte(true);
    EXPECT_FALSE(renderer.getFontBank());
    core.draw(); // no window: nothing drawn
    // The two frames come from the retrace check above; neither inte nor draw adds to them.
    EXPECT_EQ(renderer.frames, 2);
}

} // namespace
