// What the shipped Partner shows and sounds: text in the character set its
// attributes choose, the colour module's overlay over it in the window's
// composed picture, and the beeper chopped by the line counter.
#include "PartnerMachine.h"

#include <algorithm>

#include "core/EmuCommand.h"
#include "host/EmuWindow.h"
#include "host/PalAudio.h"
#include "host/ScreenshotFile.h"
#include "host/SoundRing.h"
#include "support/PropertyValues.h"
#include "support/QueuedSamples.h"

using namespace partnertest;

namespace {

constexpr uint32_t white = 0xFFFFFF, blue = 0x0000FF, red = 0xFF0000, cyan = 0x00FFFF, grey = 0xC0C0C0;

class PartnerPicture : public BootedPartner {
protected:
    // Bytes into the screen memory at a row and column; a field attribute
    // takes a blank cell of its own.
    void putOnScreen(int row, int column, const std::vector<uint8_t>& bytes)
    {
        for (size_t i = 0; i < bytes.size(); ++i)
            setRamByte(screen + row * columns + column + static_cast<int>(i), bytes[i]);
    }
    std::string textIn(int set) const
    {
        return machinetest::joinedLines(machinetest::readFrameText(machine->getRenderer()->getFrame(), fontSet(set)));
    }

    // The window's composed picture as its screenshot holds it (the text
    // screen's frame, scaled), with a pixel of the text screen (468 x 300) or
    // of the overlay (312 x 300) read where it lands.
    struct Composed {
        ScreenshotImage shot;
        uint32_t at(double px, double py, int pictureWidth) const
        {
            return shot.at(static_cast<int>((px + 0.5) * shot.width / pictureWidth),
                           static_cast<int>((py + 0.5) * shot.height / 300));
        }
        uint32_t overlayPixel(int px, int py) const { return at(px, py, 312); }
        uint32_t textPixel(int px, int py) const { return at(px, py, 468); }
    };
    Composed composed()
    {
        const std::string name = (dir / "shot.bmp").string();
        EmuWindow* window = machine->getWindow();
        window->screenshotRequest(name);
        machine->draw();
        Composed c;
        EXPECT_TRUE(loadScreenshot(name, c.shot));
        return c;
    }
};

} // namespace

TEST_F(PartnerPicture, HighlightedTextIsDrawnFromTheFifthCharacterSet)
{
    putOnScreen(14, 10, {0x81, 'T', 'E', 'X', 'T', 0x80});
    runSeconds(0.1);
    EXPECT_NE(textIn(4).find("TEXT"), std::string::npos) << textIn(4);
    EXPECT_EQ(textIn(0).find("TEXT"), std::string::npos) << textIn(0);
    EXPECT_NE(textIn(0).find(greeting), std::string::npos) << "plain text is the first set's";
}

TEST_F(PartnerPicture, TheColourOverlayLiesOverTheTextWithItsColoursAndAlpha)
{
    machine->handleCommand(CMD_TOGGLE_VISIBLE_AREA); // the whole raster, both pictures
    // Row 12: two highlighted cells (21, 22), one with gpa0 and gpa1 (24),
    // each field attribute in a blank cell of its own (20, 23, 25).
    putOnScreen(12, 20, {0x81, 'A', 'A', 0x8C, 'A', 0x80});
    // The module's glyph for 'A', every line: pixel indices 0, 7, 6, 1.
    selectModule(mcpgModule);
    selectMap(5); // window 2 at 8000-BFFF
    for (int line = 0; line < 8; ++line) {
        bus->writeByte(0x8000 + 'A' * 8 + line, 0 << 3 | 7);
        bus->writeByte(0x8800 + 'A' * 8 + line, 6 << 3 | 1);
    }
    selectMap(2);
    bus->writeByte(0xDC00, 0x00); // the overlay on
    selectModule(noModule);
    runSeconds(0.1);

    Composed on = composed();
    const int y = 12 * 10 + 4; // not a blanked line of the row
    // Index 0 opaque white, 7 the cell's attribute colour (highlight: blue),
    // 6 red, 1 red off.
    for (int cell : {21, 22}) {
        EXPECT_EQ(on.overlayPixel(cell * 4 + 0, y), white) << cell;
        EXPECT_EQ(on.overlayPixel(cell * 4 + 1, y), blue) << cell;
        EXPECT_EQ(on.overlayPixel(cell * 4 + 2, y), red) << cell;
        EXPECT_EQ(on.overlayPixel(cell * 4 + 3, y), cyan) << cell;
    }
    // A blanked line takes the attribute colour, here the highlight's blue.
    for (int px = 0; px < 4; ++px)
        EXPECT_EQ(on.overlayPixel(20 * 4 + px, y), blue) << px;
    // gpa0 and gpa1 without highlight: transparent, the text shows (the
    // fourth set's 'A' lights pixel 3 of its font line 4, scan line 5).
    EXPECT_EQ(on.textPixel(24 * 6 + 3, 12 * 10 + 5), grey);
    EXPECT_EQ(on.textPixel(24 * 6 + 1, 12 * 10 + 5), 0u);
    EXPECT_EQ(on.overlayPixel(23 * 4 + 1, y), 0u) << "the attribute's own cell too";

    // Switched off, the text alone.
    selectModule(mcpgModule);
    bus->writeByte(0xDC00, 0x80);
    selectModule(noModule);
    runSeconds(0.1);
    Composed off = composed();
    for (int px = 20 * 6; px < 23 * 6; ++px)
        EXPECT_TRUE(off.textPixel(px, y) == grey || off.textPixel(px, y) == 0) << px;
}

TEST_F(PartnerPicture, TheOverlaysAlternateRenderingLeavesTheTextAlone)
{
    selectModule(mcpgModule);
    bus->writeByte(0xDC00, 0x00);
    runSeconds(0.1);
    auto* mcpg = find<CrtRenderer>("mcpgRenderer");
    ASSERT_NE(mcpg, nullptr);
    EXPECT_GT(mcpg->getFrame().width, 0);
    ASSERT_TRUE(mcpg->setProperty("altRenderer", valueList({"yes"})));
    runSeconds(0.1);
    EXPECT_EQ(mcpg->getFrame().width, 0);
    // The composed picture is the text screen's.
    ScreenshotImage withOverlay, textAlone;
    const std::string name = (dir / "shot.bmp").string();
    machine->getWindow()->screenshotRequest(name);
    machine->draw();
    ASSERT_TRUE(loadScreenshot(name, withOverlay));
    EXPECT_TRUE(std::all_of(withOverlay.pixels.begin(), withOverlay.pixels.end(),
                            [](uint32_t p) { return p == 0 || p == 0xC0C0C0; }));
}

TEST_F(PartnerPicture, PortCBitOneLowSoundsTheBeeperChoppedIntoSixLinesOnAndFourOff)
{
    palSoundRing().start();
    bus->writeByte(0xD902, 0x00); // bit 1 low
    runSeconds(0.05);
    std::vector<int16_t> samples = queuedSamples();
    ASSERT_GT(samples.size(), 2000u);
    // Past the first row, whose lines the quiet beeper let pass.
    samples.erase(samples.begin(), samples.begin() + 100);
    const int16_t loud = *std::max_element(samples.begin(), samples.end());
    ASSERT_GT(loud, 1000);
    const auto on = std::count_if(samples.begin(), samples.end(), [loud](int16_t s) { return s > loud / 2; });
    // Lines 0-3 and 8-9 of each 10-line row sound: 60 %.
    EXPECT_NEAR(static_cast<double>(on) / static_cast<double>(samples.size()), 0.6, 0.03);

    bus->writeByte(0xD902, 0x02);
    palSoundRing().start();
    runSeconds(0.02);
    samples = queuedSamples();
    ASSERT_FALSE(samples.empty());
    EXPECT_LT(*std::max_element(samples.begin(), samples.end()), loud / 2);
}
