#pragma once
// The 64 × 32 character screens that are read straight from video RAM, with
// no display controller (the Mikro-80 and the UT-88): the core draws the
// whole screen once per host frame from the memory named by "screenMemory".
//
// Each cell has a code byte and a mark byte (the same byte on the UT-88, a
// separate attribute plane on the Mikro-80). Bit 7 of a cell's mark makes the
// cell to its LEFT inverse, because the monitors put the cursor mark one cell
// past the cursor; a cell of the last column is never inverse, as the row's
// marks end with it.
//
//   primary    384 × 320, cells of 6 × 10: the 8 lines of the main font (8
//              bytes a glyph, bits 5-0 with bit 5 leftmost, a 0 bit lit, code
//              AND 0x7F) and two blank lines; grey on black, inverse swaps
//   alternate  512 × 512, cells of 8 × 16 from the alternate font (16 bytes a
//              glyph, bits 7-0, a 1 bit lit)
//
// A missing or short font draws the glyphs it lacks blank. Without a screen
// memory the picture is black.
//
// Each of the two pixel buffers remembers the screen bytes it shows: a row
// whose bytes have not changed since is not drawn again.
//
// Property: "screenMemory" (a Ram or Rom of at least the layout's size), after
// those of TextCrtRenderer.
#include <cstdint>

#include "devices/TextCrtRenderer.h"

class VideoRamTextRenderer : public TextCrtRenderer {
public:
    static constexpr int columns = 64;
    static constexpr int rows = 32;
    static constexpr int cells = columns * rows;
    static constexpr int primaryWidth = 384;
    static constexpr int primaryHeight = 320;
    static constexpr int altWidth = 512;
    static constexpr int altHeight = 512;
    // A 6 × 10 cell shown on a 4:3 screen of 64 × 32 cells.
    static constexpr double primaryAspectRatio = 12.0 / 13.0;
    // The same screen shape from 8 × 16 cells.
    static constexpr double altAspectRatio = primaryAspectRatio * 6 * 16 / (10 * 8);

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

    void renderPrimaryFrame() override;
    void renderAltFrame() override;

protected:
    // The layout of the video memory: memorySize bytes, the codes from
    // codeOffset and the marks from markOffset, one byte a cell row by row;
    // altCodeMask picks the alternate glyph from the code byte.
    VideoRamTextRenderer(int memorySize, int codeOffset, int markOffset, uint8_t altCodeMask);

private:
    static constexpr uint32_t lit = 0xC0C0C0;
    static constexpr uint32_t dark = 0x000000;
    static constexpr int primaryCellWidth = 6;
    static constexpr int primaryCellHeight = 10;
    static constexpr int primaryGlyphLines = 8;
    static constexpr int primaryGlyphCount = 128;
    static constexpr int altCellWidth = 8;
    static constexpr int altCellHeight = 16;
    static constexpr int altGlyphCount = 256;
    static constexpr int bufferPixels = altWidth * altHeight; // 1 MiB, either frame fits
    static constexpr uint8_t inverseMark = 0x80;
    static constexpr uint8_t primaryCodeMask = 0x7F;
    static constexpr uint8_t primaryPixelBits = 0x3F;

    // What a pixel buffer shows, so that an unchanged row is left as it is.
    struct Shown {
        const uint32_t* buffer = nullptr;
        bool valid = false;
        bool alt = false;
        uint64_t fontLoads = 0;
        const uint8_t* memory = nullptr;
        uint8_t codes[cells] = {};
        uint8_t marks[cells] = {};
    };

    // Draws the rows that differ from what the buffer shows.
    void renderScreen(bool alt);
    // Whether two buffers show one picture: drawn the same way from the same bytes.
    static bool showsSameAs(const Shown& before, const Shown& now);
    // True when row r differs from what the buffer shows; the buffer then
    // remembers the row as it is now.
    bool rowChanged(Shown& shown, int r);
    bool inverseAt(int r, int c) const;
    void drawPrimaryRow(int r);
    void drawAltRow(int r);
    void refreshGlyphs();

    const int memorySize;
    const int codeOffset;
    const int markOffset;
    const uint8_t altCodeMask;
    const uint8_t* screenMemory = nullptr; // into the named memory's buffer, not owned

    Shown shown[2];
    // The fonts as drawn, padded with blank glyphs; rebuilt when a font is read.
    uint8_t primaryGlyphs[primaryGlyphCount * primaryGlyphLines];
    uint8_t altGlyphs[altGlyphCount * altCellHeight];
    uint64_t glyphsFontLoads = ~uint64_t(0);
    // The six pixels of each glyph line, plain and inverse.
    uint32_t primaryLines[2][primaryPixelBits + 1][primaryCellWidth];
};
