// dbgfont: makes the debugger's font "dbgfont.bin" from a PSF1 console font.
//
//   dbgfont <font.psf> <dbgfont.bin>
//
// The output is 384 glyphs of 12 bytes, one byte per pixel row from the top,
// bit 7 the leftmost of the 8 pixels:
//   glyphs   0-255  the characters of code page 866 (0-31 and 127 the usual
//                   PC symbols, which the debugger uses for its marks),
//   glyphs 256-383  the RK character set in the order of its character
//                   generator: KOI-7, Latin capitals and symbols at 0x20-0x5F,
//                   Cyrillic capitals at 0x60-0x7F. The RK pseudographics at
//                   0x00-0x1F have no counterpart in a console font and stay blank.
// Each character is found through the font's Unicode table. A font taller than
// 12 rows loses rows evenly at the top and bottom (console fonts keep those
// rows for accents and descenders that seldom reach them); a shorter one is
// centred. A character the font lacks is left blank and reported.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

namespace {

constexpr int glyphRows = 12;
constexpr int glyphCount = 384;
constexpr uint8_t psf1Magic0 = 0x36;
constexpr uint8_t psf1Magic1 = 0x04;
constexpr uint8_t psf1Mode512 = 0x01;
constexpr uint8_t psf1ModeHasTable = 0x02;
constexpr uint16_t psf1Separator = 0xFFFF;
constexpr uint16_t psf1StartSequence = 0xFFFE;

// Code page 866, codes 0x00-0x7F: the PC symbols in 0x00-0x1F and 0x7F, ASCII between.
constexpr char16_t cp866Low[32] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
constexpr char16_t cp866Delete = 0x2302;

// Code page 866, codes 0x80-0xFF.
constexpr char16_t cp866High[128] = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

// The RK character generator, codes 0x60-0x7F: KOI-7 Cyrillic capitals, then
// the solid block the machines show for 0x7F.
constexpr char16_t rkCyrillic[32] = {
    0x042E, 0x0410, 0x0411, 0x0426, 0x0414, 0x0415, 0x0424, 0x0413,
    0x0425, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E,
    0x041F, 0x042F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0416, 0x0412,
    0x042C, 0x042B, 0x0417, 0x0428, 0x042D, 0x0429, 0x0427, 0x2588,
};

// Characters that console fonts often draw under a neighbouring code point.
struct Substitute {
    char16_t wanted;
    char16_t instead;
};
constexpr Substitute substitutes[] = {
    {0x25BA, 0x25B6}, // black right-pointing pointer -> triangle
    {0x25C4, 0x25C0}, // black left-pointing pointer -> triangle
    {0x2219, 0x00B7}, // bullet operator -> middle dot
};

struct PsfFont {
    int height = 0;
    std::vector<uint8_t> bitmaps;        // height bytes per glyph
    std::map<char16_t, int> glyphByChar; // first glyph of each code point
};

bool loadPsf1(const char* fileName, PsfFont& font)
{
    std::ifstream in(fileName, std::ios::binary);
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.size() < 4 || data[0] != psf1Magic0 || data[1] != psf1Magic1) {
        std::fprintf(stderr, "dbgfont: %s is not a PSF1 font\n", fileName);
        return false;
    }
    uint8_t mode = data[2];
    font.height = data[3];
    int count = (mode & psf1Mode512) ? 512 : 256;
    size_t bitmapBytes = static_cast<size_t>(count) * font.height;
    if (font.height == 0 || data.size() < 4 + bitmapBytes) {
        std::fprintf(stderr, "dbgfont: %s is cut short\n", fileName);
        return false;
    }
    if (!(mode & psf1ModeHasTable)) {
        std::fprintf(stderr, "dbgfont: %s has no Unicode table\n", fileName);
        return false;
    }
    font.bitmaps.assign(data.begin() + 4, data.begin() + 4 + bitmapBytes);

    // The table lists, glyph by glyph, the code points it draws; sequences of
    // combining characters (after 0xFFFE) are not single characters and are skipped.
    size_t pos = 4 + bitmapBytes;
    int glyph = 0;
    bool inSequence = false;
    while (glyph < count && pos + 1 < data.size()) {
        char16_t code = static_cast<char16_t>(data[pos] | (data[pos + 1] << 8));
        pos += 2;
        if (code == psf1Separator) {
            ++glyph;
            inSequence = false;
        } else if (code == psf1StartSequence) {
            inSequence = true;
        } else if (!inSequence) {
            font.glyphByChar.emplace(code, glyph);
        }
    }
    return true;
}

int findGlyph(const PsfFont& font, char16_t code)
{
    auto it = font.glyphByChar.find(code);
    if (it != font.glyphByChar.end())
        return it->second;
    for (const Substitute& s : substitutes)
        if (s.wanted == code) {
            it = font.glyphByChar.find(s.instead);
            if (it != font.glyphByChar.end())
                return it->second;
        }
    return -1;
}

// The code point of every output glyph; 0 is a blank glyph.
std::vector<char16_t> wantedCharacters()
{
    std::vector<char16_t> chars(glyphCount, 0);
    for (int c = 0; c < 32; ++c)
        chars[c] = cp866Low[c];
    for (int c = 0x20; c < 0x7F; ++c)
        chars[c] = static_cast<char16_t>(c);
    chars[0x7F] = cp866Delete;
    for (int c = 0; c < 128; ++c)
        chars[0x80 + c] = cp866High[c];
    for (int c = 0x20; c < 0x60; ++c)
        chars[256 + c] = static_cast<char16_t>(c);
    for (int c = 0; c < 32; ++c)
        chars[256 + 0x60 + c] = rkCyrillic[c];
    return chars;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: dbgfont <font.psf> <dbgfont.bin>\n");
        return 2;
    }
    PsfFont font;
    if (!loadPsf1(argv[1], font))
        return 1;

    // Rows of the source glyph that go to output rows 0-11.
    int firstRow = (font.height - glyphRows + 1) / 2;

    std::vector<uint8_t> out(static_cast<size_t>(glyphCount) * glyphRows, 0);
    std::vector<char16_t> chars = wantedCharacters();
    int missing = 0;
    for (int g = 0; g < glyphCount; ++g) {
        if (chars[g] == 0)
            continue;
        int source = findGlyph(font, chars[g]);
        if (source < 0) {
            std::fprintf(stderr, "dbgfont: no glyph for U+%04X (glyph %d), left blank\n", chars[g], g);
            ++missing;
            continue;
        }
        for (int r = 0; r < glyphRows; ++r) {
            int sourceRow = firstRow + r;
            if (sourceRow >= 0 && sourceRow < font.height)
                out[g * glyphRows + r] = font.bitmaps[static_cast<size_t>(source) * font.height + sourceRow];
        }
    }

    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!file) {
        std::fprintf(stderr, "dbgfont: cannot write %s\n", argv[2]);
        return 1;
    }
    if (missing)
        std::fprintf(stderr, "dbgfont: %d characters missing from %s\n", missing, argv[1]);
    return 0;
}
