#pragma once
// The debugger's font "dbgfont.bin": 384 glyphs of 12 rows, one byte per row
// from the top, bit 7 the leftmost pixel. Glyphs 0-255 are code page 866,
// 256-383 the emulated machines' own characters. A missing or short file
// leaves the glyphs it does not hold blank: no row is read past the bytes loaded.
#include <cstddef>
#include <cstdint>
#include <vector>

class DebugFont {
public:
    static constexpr int glyphCount = 384;
    static constexpr int glyphRows = 12;
    static constexpr int fileSize = glyphCount * glyphRows;

    // Takes the font's bytes from memory (at most fileSize are kept).
    void assign(const uint8_t* data, int size);

    uint8_t row(int glyph, int r) const
    {
        size_t i = static_cast<size_t>(glyph) * glyphRows + r;
        return i < bytes.size() ? bytes[i] : 0;
    }
    int loadedSize() const { return static_cast<int>(bytes.size()); }

private:
    std::vector<uint8_t> bytes;
};
