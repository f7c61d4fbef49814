#pragma once
// A screen renderer that reads video RAM straight (the Mikro-80's, the
// UT-88's) with a video RAM and fonts made for the test: every glyph line is
// different, so a cell's picture tells which glyph and which line it shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bus/Ram.h"
#include "core/ScratchDir.h"
#include "devices/CrtFrame.h"
#include "support/TestEmulation.h"

namespace textscreentest {

// Main font: 128 glyphs of 8 lines, bits 7-6 set as in the real generators.
inline uint8_t mainGlyphLine(int code, int line)
{
    return static_cast<uint8_t>(0xC0 | ((code * 7 + line * 13 + 1) & 0x3F));
}
// Alternate font: 256 glyphs of 16 lines.
inline uint8_t altGlyphLine(int code, int line)
{
    return static_cast<uint8_t>(code ^ (line * 37 + 5));
}

constexpr uint32_t lit = 0xC0C0C0;

template <class Renderer>
class TextScreen : public testing::Test {
protected:
    TextScreen(int memorySize) : video(memorySize)
    {
        std::vector<uint8_t> mainFont, altFont;
        for (int code = 0; code < 128; ++code)
            for (int line = 0; line < 8; ++line)
                mainFont.push_back(mainGlyphLine(code, line));
        for (int code = 0; code < 256; ++code)
            for (int line = 0; line < 16; ++line)
                altFont.push_back(altGlyphLine(code, line));
        video.setName("video");
        EXPECT_TRUE(renderer.setProperty("screenMemory", PropertyValueList("video")));
        EXPECT_TRUE(renderer.setProperty("font", PropertyValueList(scratch.writeBytes("main.bin", mainFont))));
        EXPECT_TRUE(renderer.setProperty("altFont", PropertyValueList(scratch.writeBytes("alt.bin", altFont))));
    }

    CrtFrame render(bool alt = false)
    {
        EXPECT_TRUE(renderer.setProperty("altRenderer", PropertyValueList(alt ? "yes" : "no")));
        renderer.renderFrame();
        return renderer.getFrame();
    }

    // The lit pixels of a cell, one value a pixel line, the leftmost pixel
    // the highest bit.
    static std::vector<unsigned> litLines(const CrtFrame& frame, int row, int column, bool alt = false)
    {
        const int cellWidth = alt ? 8 : 6, cellHeight = alt ? 16 : 10;
        std::vector<unsigned> lines;
        for (int y = 0; y < cellHeight; ++y) {
            unsigned bits = 0;
            for (int x = 0; x < cellWidth; ++x) {
                uint32_t pixel = frame.pixels[(row * cellHeight + y) * frame.width + column * cellWidth + x];
                bits = bits << 1 | (pixel == lit ? 1u : 0u);
            }
            lines.push_back(bits);
        }
        return lines;
    }

    // What a cell of glyph code shows.
    static std::vector<unsigned> primaryCell(int code, bool inverse)
    {
        std::vector<unsigned> lines;
        for (int line = 0; line < 8; ++line)
            lines.push_back((inverse ? mainGlyphLine(code, line) : ~mainGlyphLine(code, line)) & 0x3Fu);
        lines.push_back(inverse ? 0x3Fu : 0u);
        lines.push_back(inverse ? 0x3Fu : 0u);
        return lines;
    }
    static std::vector<unsigned> altCell(int code, bool inverse)
    {
        std::vector<unsigned> lines;
        for (int line = 0; line < 16; ++line)
            lines.push_back((inverse ? ~altGlyphLine(code, line) : altGlyphLine(code, line)) & 0xFFu);
        return lines;
    }

    TestEmulation emulation;
    ScratchDir scratch;
    Ram video;
    Renderer renderer;
};

} // namespace textscreentest
