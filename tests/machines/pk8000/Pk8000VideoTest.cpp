// The PK8000's video circuit: each mode's picture from a known screen, the
// registers that pick the tables, writes in the middle of a line showing only
// from where the beam was, the frame's shape and the raster's signals.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Pk8000VideoRig.h"
#include "core/LogStream.h"
#include "core/ConfigReader.h"
#include "core/ObjectFactory.h"
#include "machines/pk8000/Pk8000ColBufSelector.h"
#include "machines/pk8000/Pk8000ColorSelector.h"
#include "machines/pk8000/Pk8000CpuWaits.h"
#include "machines/pk8000/Pk8000GrBufSelector.h"
#include "machines/pk8000/Pk8000Mode1ColorMem.h"
#include "machines/pk8000/Pk8000Ppi8255Circuit2.h"
#include "machines/pk8000/Pk8000SymGenBufSelector.h"
#include "machines/pk8000/Pk8000TxtBufSelector.h"
#include "support/PropertyValues.h"
#include "support/RecordingHost.h"

using namespace pk8000test;

namespace {

constexpr uint32_t black = 0x000000;
constexpr uint32_t green = 0x00A800;
constexpr uint32_t blue = 0x0000A8;
constexpr uint32_t red = 0xFF0000;
constexpr uint32_t olive = 0xA8A800;
constexpr uint32_t purple = 0xA800A8;
constexpr uint32_t white = 0xFFFFFF;

class Pk8000Video : public testing::Test, public Pk8000VideoRig {};

// --- Modes ------------------------------------------------------------------

struct ModeCase {
    int mode;
    const char* crtMode;
    int width;                                 // of the picture without the border
    std::function<void(Pk8000VideoRig&)> screen;  // the tables and colours
    std::vector<std::pair<int, uint32_t>> row0; // pixels x of picture line 0
    std::vector<std::pair<int, uint32_t>> row64; // and of line 64, the second third
};

TEST(Pk8000VideoModes, EachModeDrawsItsScreenAndNamesItself)
{
    const ModeCase cases[] = {
        // 40 columns of 6 pixels from bits 7-2; the text base's bit 10 is not used.
        {0, "Mode 0: 40×6×24×8@50.73Hz", 240,
         [](Pk8000VideoRig& v) {
             v.renderer.setTxtBufBase(0x0C00);
             v.renderer.setSymGenBase(0x1000);
             v.memory()[0x0800 + 2] = 0x41;
             v.memory()[0x0800 + 8 * 64 + 2] = 0x41;
             v.glyphLine(0x1000, 0x41, 0, 0xA7);
             v.renderer.setColors(15, 4);
         },
         {{11, blue}, {12, white}, {13, blue}, {14, white}, {15, blue}, {16, blue}, {17, white}, {18, blue}},
         {{12, white}}},
        // 32 columns of 8 pixels, coloured by the table entry of the code's group of 8.
        {1, "Mode 1: 32×8×24×8@50.73Hz", 256,
         [](Pk8000VideoRig& v) {
             v.renderer.setTxtBufBase(0x0C00);
             v.renderer.setSymGenBase(0x1000);
             v.memory()[0x0C00 + 2] = 0x41;
             v.glyphLine(0x1000, 0x41, 0, 0xA5);
             v.renderer.setBlanking(true);
             v.renderer.writeMode1Color(0x41 / 8, 0x2C);
             v.renderer.setBlanking(false);
         },
         {{16, purple}, {17, green}, {18, purple}, {19, green}, {20, green}, {21, purple}, {22, green}, {23, purple}},
         {}},
        // A name table per third of the picture, patterns and colour bytes per name.
        {2, "Mode 2: 256×192@50.73Hz", 256,
         [](Pk8000VideoRig& v) {
             v.renderer.setSymGenBase(0x1000);
             v.renderer.setGrBufBase(0x2000);
             v.renderer.setColBufBase(0x0000);
             v.memory()[0x1000 + 3] = 5;
             v.memory()[0x2000 + 5 * 8] = 0xF0;
             v.memory()[0x0000 + 5 * 8] = 0x2C;
             v.memory()[0x1000 + 256 + 3] = 6;
             v.memory()[0x2000 + 2048 + 6 * 8] = 0x81;
             v.memory()[0x0000 + 2048 + 6 * 8] = 0x9F;
         },
         {{23, black}, {24, purple}, {27, purple}, {28, green}, {31, green}},
         {{24, white}, {25, red}, {30, red}, {31, white}}},
        // Nothing but the background.
        {3, "Mode 3", 256,
         [](Pk8000VideoRig& v) {
             v.renderer.setTxtBufBase(0x0C00);
             v.memory()[0x0C00] = 0x41;
             v.renderer.setColors(15, 4);
         },
         {{0, blue}, {100, blue}, {255, blue}},
         {{0, blue}}},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.crtMode);
        Pk8000VideoRig v;
        v.renderer.setMode(c.mode);
        c.screen(v);
        EXPECT_EQ(v.renderer.getPropertyValue("crtMode"), c.crtMode);
        // The first frame keeps the shape the renderer started with.
        v.runThroughFrame(1);
        CrtFrame frame = v.renderer.getFrame();
        EXPECT_EQ(frame.width, c.mode == 0 ? 240 : 256);
        EXPECT_EQ(frame.height, 192);
        for (const auto& [x, colour] : c.row0)
            EXPECT_EQ(v.pixel(x, 0), colour) << "x " << x;
        for (const auto& [x, colour] : c.row64)
            EXPECT_EQ(v.pixel(x, 64), colour) << "x " << x;
    }
}

TEST(Pk8000VideoModes, TheFrameTakesItsShapeFromTheModeAndTheVisibleArea)
{
    struct Case {
        int mode;
        bool visibleArea;
        int width, height;
        double aspectRatio;
    };
    const Case cases[] = {
        {0, false, 240, 192, 81.0 / 55.0},
        {2, false, 256, 192, 81.0 / 55.0},
        {0, true, 261, 288, 128.0 / 87.0},
        {1, true, 261, 288, 128.0 / 87.0},
    };
    for (const Case& c : cases) {
        Pk8000VideoRig v;
        v.renderer.setMode(c.mode);
        if (c.visibleArea)
            v.renderer.toggleVisibleArea();
        v.runThroughFrame(1);
        CrtFrame frame = v.renderer.getFrame();
        EXPECT_EQ(frame.width, c.width);
        EXPECT_EQ(frame.height, c.height);
        EXPECT_DOUBLE_EQ(frame.aspectRatio, c.aspectRatio);
        EXPECT_EQ(v.renderer.getPropertyValue("visibleArea"), c.visibleArea ? "yes" : "no");
    }
}

TEST_F(Pk8000Video, TheBorderShowsTheBackgroundAndTheLeftEdgeIsBlack)
{
    // Mode 1 from 5 frame columns on, mode 0 from 21; the rows above and
    // below the picture are the background the beam drew.
    renderer.setMode(0);
    renderer.toggleVisibleArea();
    renderer.setColors(15, 2);
    runThroughFrame(1);
    EXPECT_EQ(pixel(20, 100), black);
    EXPECT_EQ(pixel(21, 100), green);
    EXPECT_EQ(pixel(260, 100), green);
    EXPECT_EQ(pixel(0, 10), black);
    EXPECT_EQ(pixel(21, 10), green) << "the border above the picture";
    EXPECT_EQ(pixel(100, 279), green);
    EXPECT_EQ(pixel(100, 280), black) << "below the raster's last stored line";
}

// --- Registers --------------------------------------------------------------

TEST_F(Pk8000Video, TheRegistersPickTheTablesAndTheModes)
{
    renderer.setName("renderer");
    Pk8000TxtBufSelector txt;
    Pk8000SymGenBufSelector symGen;
    Pk8000GrBufSelector gr;
    Pk8000ColBufSelector col;
    Pk8000ColorSelector colors;
    Pk8000Ppi8255Circuit2 circuit;
    for (EmuObject* object : std::initializer_list<EmuObject*>{&txt, &symGen, &gr, &col, &colors, &circuit})
        ASSERT_TRUE(object->setProperty("crtRenderer", valueList({"renderer"})));

    struct Case {
        AddressableDevice* reg;
        uint8_t value;
        std::function<int()> read;
        int expected;
    };
    const Case cases[] = {
        {&txt, 0x01, [&] { return renderer.getTxtBufBase(); }, 0x0400},
        {&txt, 0xFF, [&] { return renderer.getTxtBufBase(); }, 0x3C00},
        {&symGen, 0x01, [&] { return renderer.getSymGenBase(); }, 0x0000},
        {&symGen, 0xFF, [&] { return renderer.getSymGenBase(); }, 0x3800},
        {&gr, 0xF7, [&] { return renderer.getGrBufBase(); }, 0x2000},
        {&gr, 0x08, [&] { return renderer.getGrBufBase(); }, 0x0000},
        {&col, 0x00, [&] { return renderer.getColBufBase(); }, 0x2000},
        {&col, 0xFF, [&] { return renderer.getColBufBase(); }, 0x0000},
        {&colors, 0x4F, [&] { return static_cast<int>(renderer.getFgColor()); }, 0xFFFFFF},
        {&colors, 0x4F, [&] { return static_cast<int>(renderer.getBgColor()); }, 0x0000A8},
    };
    for (const Case& c : cases) {
        c.reg->writeByte(0, c.value);
        EXPECT_EQ(c.read(), c.expected) << "value " << int(c.value);
        EXPECT_EQ(c.reg->readByte(0), 0xFF);
    }

    // Port A of the second 8255: bits 5-4 the mode, 7-6 the bank; port C bit 4 shows the picture.
    const struct {
        uint8_t portA;
        int mode, bank;
    } portCases[] = {{0x00, 1, 0}, {0x10, 2, 0}, {0x20, 0, 0}, {0x30, 3, 0}, {0xE0, 0, 3}, {0x5F, 2, 1}};
    for (const auto& c : portCases) {
        circuit.setPortA(c.portA);
        EXPECT_EQ(renderer.getMode(), c.mode) << "port A " << int(c.portA);
        EXPECT_EQ(renderer.getScreenBank(), c.bank) << "port A " << int(c.portA);
    }
    circuit.setPortC(0x10);
    EXPECT_FALSE(renderer.getBlanking());
    circuit.setPortC(0xEF);
    EXPECT_TRUE(renderer.getBlanking());
}

TEST_F(Pk8000Video, TheColourTableIsWrittenOnlyInMode1WhileBlanked)
{
    renderer.setName("renderer");
    Pk8000Mode1ColorMem table;
    EXPECT_EQ(table.readByte(0xA3), 0) << "without a renderer";
    ASSERT_TRUE(table.setProperty("crtRenderer", valueList({"renderer"})));

    renderer.setMode(1);
    table.writeByte(0xA3, 0x12);
    EXPECT_EQ(table.readByte(0xA3), 0) << "lost while the picture shows";
    renderer.setBlanking(true);
    table.writeByte(0xA3, 0x12);
    EXPECT_EQ(table.readByte(0xC3), 0x12) << "32 entries, the address taken modulo 32";
    renderer.setMode(0);
    table.writeByte(0xA3, 0x34);
    EXPECT_EQ(table.readByte(0xA3), 0x12) << "only in mode 1";
}

// --- Writes along a line ----------------------------------------------------

TEST_F(Pk8000Video, AColourWriteMidLineChangesOnlyThePixelsAfterIt)
{
    // Mode 0 in its border: frame column X takes the colours in force 32
    // pixel clocks after the line began (history position 59 + X, the beam
    // at pixel clock p writing position p + 27). A write at pixel clock 203
    // takes effect from column 171, the picture's pixel 150: cell 25.
    renderer.setMode(0);
    renderer.toggleVisibleArea();
    renderer.setSymGenBase(0x1000);
    glyphLine(0x1000, 0, 0, 0xE0); // every cell of picture line 0: 3 lit, 3 dark
    renderer.setColors(15, 4);
    runToPictureLine(1, 0, 203);
    renderer.setColors(9, 2);
    runThroughFrame(1);

    const int row = 48; // picture line 0 with 48 border lines above it
    const int left = 21;
    EXPECT_EQ(pixel(left + 144, row), white);
    EXPECT_EQ(pixel(left + 147, row), blue);
    EXPECT_EQ(pixel(left + 149, row), blue) << "before the write";
    EXPECT_EQ(pixel(left + 150, row), red);
    EXPECT_EQ(pixel(left + 153, row), green) << "after it";
    EXPECT_EQ(pixel(left + 239, row), green);
    EXPECT_EQ(pixel(left + 0, row - 1), blue) << "the line before";
    EXPECT_EQ(pixel(left + 0, row + 1), green) << "the line after";
}

TEST_F(Pk8000Video, Mode1ColourWritesShowTheirCellsBackgroundWhileBlanked)
{
    // Mode 1 without the border: blanking and colour-table marks are kept 5
    // positions ahead of the colours, so a write at pixel clock p marks frame
    // column p + 33 - 54 on. Blanked positions show palette entry 15; the
    // eight before a colour write the background of the cell drawn there.
    renderer.setMode(1);
    renderer.setTxtBufBase(0x0800);
    renderer.setSymGenBase(0x1000);
    for (int k = 0; k < 64; ++k)
        memory()[0x0800 + k] = 0x41;
    for (int line = 0; line < 8; ++line)
        glyphLine(0x1000, 0x41, line, 0xFF);
    runToPictureLine(1, 0, 50);
    renderer.writeMode1Color(9, 0x33);
    EXPECT_EQ(renderer.readMode1Color(9), 0) << "lost while the picture shows";
    runToPictureLine(1, 0, 100);
    renderer.setBlanking(true);
    runToPictureLine(1, 0, 150);
    renderer.writeMode1Color(0x41 / 8, 0x4A);
    runToPictureLine(1, 0, 200);
    renderer.setBlanking(false);
    runThroughFrame(1);

    EXPECT_EQ(pixel(78, 0), olive) << "before the blanking";
    EXPECT_EQ(pixel(79, 0), white) << "blanked";
    EXPECT_EQ(pixel(120, 0), white);
    EXPECT_EQ(pixel(121, 0), blue) << "the eight positions before the write";
    EXPECT_EQ(pixel(128, 0), blue);
    EXPECT_EQ(pixel(129, 0), white) << "blanked again after it";
    EXPECT_EQ(pixel(178, 0), white);
    EXPECT_EQ(pixel(179, 0), olive) << "the picture back";
    EXPECT_EQ(pixel(100, 1), olive) << "the next line, not blanked";
}

TEST_F(Pk8000Video, ALateSymbolGeneratorBaseTakesEffectOnTheNextLine)
{
    // Code 1 is blank in the font at 0 and lit in the one at 0x800.
    renderer.setMode(0);
    renderer.setTxtBufBase(0x2000);
    for (int k = 0; k < 40; ++k)
        memory()[0x2000 + k] = 1;
    for (int line = 0; line < 8; ++line)
        glyphLine(0x0800, 1, line, 0xFC);
    runToPictureLine(1, 0, 300); // past the line's last character
    renderer.setSymGenBase(0x0800);
    EXPECT_EQ(renderer.getSymGenBase(), 0x0000) << "pending";
    runToPictureLine(1, 2, 200); // within the line
    renderer.setSymGenBase(0x0000);
    EXPECT_EQ(renderer.getSymGenBase(), 0x0000);
    runThroughFrame(1);
    EXPECT_EQ(pixel(10, 0), black) << "the old font to the end of the line";
    EXPECT_EQ(pixel(10, 1), 0xC0C0C0) << "the new one from the next";
    EXPECT_EQ(pixel(10, 2), black) << "an early write at once";
}

// --- The raster -------------------------------------------------------------

TEST_F(Pk8000Video, TheWaitModelHearsWhenTheBeamDrawsANarrowLine)
{
    renderer.setName("renderer");
    Pk8000CpuWaits waits;
    waits.setName("waits");
    ASSERT_TRUE(renderer.setProperty("cpuWaits", valueList({"waits"})));
    renderer.setMode(0);
    runToLine(10, 79);
    EXPECT_FALSE(waits.getModeFlag()) << "the rest of the line";
    runToLine(10, 80);
    EXPECT_TRUE(waits.getModeFlag()) << "the active part";
    runToLine(10, 319);
    EXPECT_TRUE(waits.getModeFlag());
    renderer.setMode(2);
    runToLine(11, 1);
    EXPECT_FALSE(waits.getModeFlag());
    runToLine(11, 80);
    EXPECT_FALSE(waits.getModeFlag()) << "a wide line";
}

TEST_F(Pk8000Video, ConfigurationRefusesWhatTheCircuitCannotUse)
{
    Ram small(0x1000);
    small.setName("small");
    bank.setName("bank");
    const struct {
        const char* index;
        const char* ram;
        bool accepted;
    } cases[] = {
        {"3", "bank", true}, {"7", "bank", true}, {"-1", "bank", false},
        {"one", "bank", false}, {"0", "small", false}, {"0", "nothing", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(renderer.setProperty("screenMemoryBank", valueList({c.index, c.ram})), c.accepted)
            << c.index << ", " << c.ram;
    EXPECT_FALSE(renderer.setProperty("visibleArea", valueList({"Yes"})));
    EXPECT_EQ(renderer.getPropertyValue("visibleArea"), "no");
    EXPECT_FALSE(renderer.setProperty("cpuWaits", valueList({"bank"})));
}

TEST(Pk8000VideoClock, TheRendererNeedsAMasterClockOfWholePixelClocks)
{
    TestEmulation emulation(16000000);
    EXPECT_EQ(createObject("Pk8000Renderer", "renderer", PropertyValueList()), nullptr);
    EXPECT_NE(recordingHost().log().find("must be a multiple of 5 MHz"), std::string::npos) << recordingHost().log();
}

} // namespace
