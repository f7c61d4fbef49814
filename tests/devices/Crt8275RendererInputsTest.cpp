// The renderer keeps a picture it has already painted when nothing it is
// drawn from has changed. Each row changes one thing a picture is drawn from
// on a still screen; every picture after it must equal what a renderer that
// never saw the old screen paints of the same decoded frame. A change that
// the kept-picture check overlooks leaves the old picture standing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "AttributeScreen.h"
#include "VideoMachine.h"

namespace {

using namespace video;

struct InputChange {
    const char* input;
    void (*prepare)(VideoMachine& m, TestRenderer& r); // on both renderers before anything is drawn
    void (*machine)(VideoMachine& m);                  // on the controller, once
    void (*renderer)(VideoMachine& m, TestRenderer& r); // on both renderers
};

void nothing(VideoMachine&) {}
void nothingOnRenderer(VideoMachine&, TestRenderer&) {}

// Reset 4F 58 7B 75: the attribute screen's 80 x 25 x 12 with a cursor that
// does not blink, so that the picture stands still.
constexpr uint8_t p1 = 0x4F, p2 = 0x58, p3 = 0x7B, p4 = 0x75;

void reprogram(VideoMachine& m, uint8_t r1, uint8_t r2, uint8_t r3, uint8_t r4)
{
    m.crtReset(r1, r2, r3, r4);
    m.loadCursor(cursorCol, cursorRow);
    m.crtCommand(0x23);
}

// The attribute screen without its blinking field.
void fillStillScreen(TestMemory& mem)
{
    fillAttributeScreen(mem);
    mem.bytes[screenAddr + 3 * cols + 10] = 0x80;
}

void writeOtherFont(VideoMachine& m, const char* name, int bytes)
{
    std::string font;
    for (int i = 0; i < bytes; ++i)
        font += static_cast<char>((i * 37 + 11) & 0xFF);
    std::ofstream(m.dir / name, std::ios::binary) << font;
}

const InputChange changes[] = {
    {"a screen byte", nothingOnRenderer, [](VideoMachine& m) { m.mem->bytes[screenAddr + 12 * cols + 40] ^= 1; },
     nothingOnRenderer},
    {"rows", nothingOnRenderer, [](VideoMachine& m) { reprogram(m, p1, 0x54, p3, p4); }, nothingOnRenderer},
    {"characters a row", nothingOnRenderer, [](VideoMachine& m) { reprogram(m, 0x47, p2, p3, p4); },
     nothingOnRenderer},
    {"lines a row", nothingOnRenderer, [](VideoMachine& m) { reprogram(m, p1, p2, 0x79, p4); }, nothingOnRenderer},
    {"line counter mode", nothingOnRenderer, [](VideoMachine& m) { reprogram(m, p1, p2, p3, p4 | 0x80); },
     nothingOnRenderer},
    {"horizontal retrace, cropped", [](VideoMachine&, TestRenderer& r) { r.setVisibleArea(true); },
     [](VideoMachine& m) { reprogram(m, p1, p2, p3, (p4 & 0xF0) | 0x0F); }, nothingOnRenderer},
    // A faster character clock takes the frame rate past 55 Hz: the crop of a
    // 60 Hz television.
    {"60 Hz timing, cropped", [](VideoMachine&, TestRenderer& r) { r.setVisibleArea(true); },
     [](VideoMachine& m) { m.crt->setFrequency(2000000); }, nothingOnRenderer},
    {"character clock", nothingOnRenderer, [](VideoMachine& m) { m.crt->setFrequency(1000000); }, nothingOnRenderer},
    {"the cursor, alternate", [](VideoMachine&, TestRenderer& r) { r.toggleAltRenderer(); },
     [](VideoMachine& m) { m.loadCursor(cursorCol + 7, cursorRow + 3); }, nothingOnRenderer},
    {"alternate rendering", nothingOnRenderer, nothing, [](VideoMachine&, TestRenderer& r) { r.toggleAltRenderer(); }},
    {"visible area", nothingOnRenderer, nothing, [](VideoMachine&, TestRenderer& r) { r.setVisibleArea(true); }},
    {"charWidth", nothingOnRenderer, nothing, [](VideoMachine&, TestRenderer& r) { r.charWidth = 5; }},
    {"fontCharStride", nothingOnRenderer, nothing, [](VideoMachine&, TestRenderer& r) { r.fontCharStride = 4; }},
    {"fontLineMask", nothingOnRenderer, nothing, [](VideoMachine&, TestRenderer& r) { r.fontLineMask = 3; }},
    {"ltenFromNextChar", nothingOnRenderer, nothing,
     [](VideoMachine&, TestRenderer& r) { r.ltenFromNextChar = true; }},
    {"reverseFromNextChar", nothingOnRenderer, nothing,
     [](VideoMachine&, TestRenderer& r) { r.reverseFromNextChar = true; }},
    {"highlightFromNextChar", nothingOnRenderer, nothing,
     [](VideoMachine&, TestRenderer& r) { r.highlightFromNextChar = true; }},
    {"gpaFromNextChar", nothingOnRenderer, nothing, [](VideoMachine&, TestRenderer& r) { r.gpaFromNextChar = true; }},
    {"reverseEnabled", nothingOnRenderer, nothing, [](VideoMachine&, TestRenderer& r) { r.reverseEnabled = false; }},
    {"a colour the machine answers", nothingOnRenderer, nothing,
     [](VideoMachine&, TestRenderer& r) { r.textTint = 0x0000FF; }},
    // Of the same size, so the new font may well land where the old one was.
    {"the font, loaded again", nothingOnRenderer, nothing,
     [](VideoMachine& m, TestRenderer& r) {
         writeOtherFont(m, "font2.bin", fontGlyphs * mainGlyphBytes);
         r.setProperty("font", PropertyValueList((m.dir / "font2.bin").string()));
     }},
    {"the alternate font, loaded again", [](VideoMachine&, TestRenderer& r) { r.toggleAltRenderer(); }, nothing,
     [](VideoMachine& m, TestRenderer& r) {
         writeOtherFont(m, "altfont2.bin", fontGlyphs * altGlyphBytes);
         r.setProperty("altFont", PropertyValueList((m.dir / "altfont2.bin").string()));
     }},
};

void PrintTo(const InputChange& change, std::ostream* out)
{
    *out << change.input;
}

// What the window is handed of the current picture.
struct Shown {
    int width = 0;
    int height = 0;
    double aspectRatio = 0;
    std::vector<uint32_t> pixels;
    bool operator==(const Shown&) const = default;
};

Shown shownOf(const CrtFrame& frame)
{
    Shown shown{frame.width, frame.height, frame.aspectRatio, {}};
    if (frame.pixels)
        shown.pixels.assign(frame.pixels, frame.pixels + frame.width * frame.height);
    return shown;
}

class Crt8275RendererInputs : public testing::TestWithParam<InputChange> {
protected:
    TestEmulation emulation{masterHz};
    VideoMachine m;
};

} // namespace

TEST_P(Crt8275RendererInputs, APictureDrawnAfterTheChangeIsPaintedAnew)
{
    const InputChange& change = GetParam();
    constexpr int changedAt = 6;  // the pictures before it are kept, the screen standing still
    constexpr int lastFrame = 10; // both buffers drawn into after it, twice
    change.prepare(m, *m.renderer);
    Shown before;
    uint64_t numberBefore = 0;
    int compared = 0;
    m.core->onFrame = [&] {
        const int frameNo = m.crt->getFrame().frameNo;
        SCOPED_TRACE(frameNo);
        // A frame that keeps the number of the frame before holds its picture:
        // the window shows it no more.
        const CrtFrame frame = m.renderer->getFrame();
        if (frame.pictureNo == frame.prevPictureNo) {
            ASSERT_NE(frame.prevPixels, nullptr);
            EXPECT_EQ(frame.prevWidth, frame.width);
            EXPECT_EQ(frame.prevHeight, frame.height);
            EXPECT_TRUE(std::equal(frame.pixels, frame.pixels + frame.width * frame.height, frame.prevPixels))
                << "a changed picture kept its number";
        }
        if (frameNo >= 3 && frameNo <= changedAt) {
            EXPECT_EQ(frame.pictureNo, frame.prevPictureNo) << "a still screen is one picture";
        }
        if (frameNo == lastFrame) {
            EXPECT_NE(frame.pictureNo, numberBefore) << "the changed picture has a number of its own";
        }
        if (frameNo == changedAt) {
            numberBefore = frame.pictureNo;
            before = shownOf(m.renderer->getFrame());
            change.machine(m);
            change.renderer(m, *m.renderer);
        }
        if (frameNo <= changedAt)
            return;
        // A renderer that has seen no picture before, set up the same way.
        TestRenderer fresh;
        ASSERT_TRUE(fresh.setProperty("crt", PropertyValueList("rk.crt")));
        fresh.setProperty("font", PropertyValueList((m.dir / "font.bin").string()));
        fresh.setProperty("altFont", PropertyValueList((m.dir / "altfont.bin").string()));
        change.prepare(m, fresh);
        change.renderer(m, fresh);
        fresh.renderFrame();
        const Shown expected = shownOf(fresh.getFrame());
        const Shown shown = shownOf(m.renderer->getFrame());
        EXPECT_EQ(shown.width, expected.width);
        EXPECT_EQ(shown.height, expected.height);
        EXPECT_EQ(shown.aspectRatio, expected.aspectRatio);
        EXPECT_TRUE(shown == expected) << "the picture is not the one the change makes";
        if (frameNo == lastFrame) {
            EXPECT_FALSE(expected == before) << "the change does not show: the row tests nothing";
        }
        ++compared;
    };
    fillStillScreen(*m.mem);
    m.programDma(cols * rows);
    reprogram(m, p1, p2, p3, p4);
    m.runFrames(lastFrame);
    EXPECT_EQ(compared, lastFrame - changedAt);
}

INSTANTIATE_TEST_SUITE_P(EachInput, Crt8275RendererInputs, testing::ValuesIn(changes),
                         [](const testing::TestParamInfo<InputChange>& info) {
                             std::string name;
                             for (const char* c = info.param.input; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });
