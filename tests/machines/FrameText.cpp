/*
 * Turns a rendered picture back into text by matching character cells against a font. Font glyphs
 * and picture cells are both reduced to the same key, so recognising a character is a map lookup.
 * Reading a frame first builds the table of glyphs, then tries every offset of the cell grid, and
 * only then reads the cells row by row. Expected text goes through the same table in asDrawn, so
 * look-alike letters come out equal on both sides of a comparison.
 */
#include "machines/FrameText.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace machinetest {

namespace {

using CellKey = std::vector<uint8_t>; // one byte a glyph line, bit x = pixel x lit

// Mirrors the font's bit order, where bit width-1 is leftmost, into the key's, where bit 0 is:
// 0x80 becomes 0x01 at width 8, as 0x20 does at width 6. Bits above the width are ignored.
CellKey glyphKey(const GlyphSet& glyphs, int code)
{
    CellKey key(static_cast<size_t>(glyphs.lines));
    for (int line = 0; line < glyphs.lines; ++line) {
        unsigned bits = glyphs.bytes[static_cast<size_t>(code * glyphs.bytesPerGlyph + line)];
        if (glyphs.litOnZero)
            bits = ~bits;
        for (int x = 0; x < glyphs.width; ++x)
            if (bits & (1u << (glyphs.width - 1 - x)))
                key[static_cast<size_t>(line)] |= static_cast<uint8_t>(1u << x);
    }
    return key;
}

// ink is wider than a pixel, so its -1 can't be mistaken for a colour.
bool isLit(const GlyphSet& glyphs, uint32_t pixel)
{
    return glyphs.ink < 0 ? pixel != glyphs.background : pixel == static_cast<uint32_t>(glyphs.ink);
}

// left and top are in pixels, and callers pass only cells lying wholly inside the frame.
CellKey cellKey(const CrtFrame& frame, const GlyphSet& glyphs, int left, int top)
{
    CellKey key(static_cast<size_t>(glyphs.lines));
    for (int line = 0; line < glyphs.lines; ++line)
        for (int x = 0; x < glyphs.width; ++x)
            if (isLit(glyphs, frame.pixels[(top + line) * frame.width + left + x]))
                key[static_cast<size_t>(line)] |= static_cast<uint8_t>(1u << x);
    return key;
}

bool isBlank(const CellKey& key)
{
    for (uint8_t line : key)
        if (line)
            return false;
    return true;
}

// A cell in reverse video: its pixels the other way round.
CellKey inverted(const CellKey& key, int width)
{
    CellKey result(key);
    // Keeps the key to the cell's width: at width 6 the mask is 0x3F and 0x01 inverts to 0x3E.
    // Stray upper bits would match no glyph.
    const uint8_t lineMask = static_cast<uint8_t>((1u << width) - 1);
    for (uint8_t& line : result)
        line = static_cast<uint8_t>(~line & lineMask);
    return result;
}

// Every glyph's picture and the code it reads as; of codes that look alike,
// a printable one (0x20 on) wins, the lowest first.
std::map<CellKey, int> glyphTable(const GlyphSet& glyphs)
{
    std::map<CellKey, int> table;
    const int count = static_cast<int>(glyphs.bytes.size()) / glyphs.bytesPerGlyph;
    // emplace leaves an existing key alone, so the pass over codes from 0x20 up goes first and
    // control codes fill only what is left.
    for (int pass = 0; pass < 2; ++pass)
        for (int code = 0; code < count; ++code)
            if ((code >= 0x20) == (pass == 0))
                table.emplace(glyphKey(glyphs, code), code);
    return table;
}

// The code a cell shows, read the right way round or in reverse video; -1
// when it is like no glyph.
int codeOfCell(const std::map<CellKey, int>& table, const CellKey& key, int width)
{
    // The direct match comes first, so a font with its own reversed glyphs reads as those codes.
    auto found = table.find(key);
    if (found == table.end())
        found = table.find(inverted(key, width));
    return found == table.end() ? -1 : found->second;
}

// A cell with nothing drawn in it, either way round.
bool isBlankCell(const CellKey& key, int width)
{
    return isBlank(key) || isBlank(inverted(key, width));
}

struct Grid {
    int left = 0;
    int top = 0;
    // Below any real count, so the first placing tried always replaces it.
    int matched = -1;
    int unmatched = 0;
};

// Tries each offset within one cell, 64 for 8 by 8. Equal matches are settled by fewer unknown
// cells, then by the earlier placing.
Grid findGrid(const CrtFrame& frame, const GlyphSet& glyphs, const std::map<CellKey, int>& table)
{
    Grid best;
    for (int top = 0; top < glyphs.cellHeight; ++top) {
        for (int left = 0; left < glyphs.cellWidth; ++left) {
            Grid grid{left, top, 0, 0};
            for (int y = top; y + glyphs.lines <= frame.height; y += glyphs.cellHeight)
                for (int x = left; x + glyphs.width <= frame.width; x += glyphs.cellWidth) {
                    CellKey key = cellKey(frame, glyphs, x, y);
                    // Blank cells fit nearly any placing and say nothing about the right one.
                    if (isBlankCell(key, glyphs.width))
                        continue;
                    if (codeOfCell(table, key, glyphs.width) >= 0)
                        ++grid.matched;
                    else
                        ++grid.unmatched;
                }
            if (grid.matched > best.matched || (grid.matched == best.matched && grid.unmatched < best.unmatched))
                best = grid;
        }
    }
    return best;
}

std::string textOfCode(const GlyphSet& glyphs, int code)
{
    return glyphs.textOf ? glyphs.textOf(code) : std::string(1, static_cast<char>(code));
}

} // namespace

GlyphSet glyphsFromFile(const std::string& testDataFile)
{
    GlyphSet glyphs;
    std::ifstream in(std::filesystem::path(KADMI_TESTDATA_DIR) / testDataFile, std::ios::binary);
    // A missing file leaves the stream failed and so yields no bytes, for which readFrameText
    // returns no lines.
    glyphs.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return glyphs;
}

std::vector<std::string> readFrameText(const CrtFrame& frame, const GlyphSet& glyphs)
{
    std::vector<std::string> lines;
    // A key holds a glyph line in one byte, hence the limit of 8 pixels.
    if (!frame.pixels || glyphs.bytes.empty() || glyphs.width > 8)
        return lines;
    const std::map<CellKey, int> table = glyphTable(glyphs);
    const Grid grid = findGrid(frame, glyphs, table);
    for (int y = grid.top; y + glyphs.lines <= frame.height; y += glyphs.cellHeight) {
        std::string line;
        for (int x = grid.left; x + glyphs.width <= frame.width; x += glyphs.cellWidth) {
            CellKey key = cellKey(frame, glyphs, x, y);
            const int code = codeOfCell(table, key, glyphs.width);
            // Tested before the code, so a blank or fully lit cell reads as a space whatever glyph
            // shares its picture.
            if (isBlankCell(key, glyphs.width))
                line += ' ';
            else if (code < 0)
                line += '?';
            else
                line += textOfCode(glyphs, code);
        }
        // For a row of blanks find_last_not_of gives npos, and npos + 1 is 0, so the line becomes
        // empty but still counts as a row.
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(line);
    }
    return lines;
}

std::string asDrawn(const std::string& text, const GlyphSet& glyphs)
{
    // Each code's reading, and the reading of the glyph it is drawn with.
    const std::map<CellKey, int> table = glyphTable(glyphs);
    std::map<std::string, std::string> drawnAs;
    const int count = static_cast<int>(glyphs.bytes.size()) / glyphs.bytesPerGlyph;
    // Runs downwards so that, when several codes read as the same text, the lowest is written last
    // and stays.
    for (int code = count - 1; code >= 0; --code) {
        CellKey key = glyphKey(glyphs, code);
        // The key is sure to be in the table, which was built from the same glyphs.
        drawnAs[textOfCode(glyphs, code)] = isBlank(key) ? " " : textOfCode(glyphs, table.at(key));
    }
    std::string result;
    for (size_t at = 0; at < text.size();) {
        size_t length = 4; // the longest UTF-8 character first
        for (; length > 0; --length) {
            auto found = drawnAs.find(text.substr(at, length));
            if (found != drawnAs.end()) {
                result += found->second;
                break;
            }
        }
        // No glyph reads as this text: one byte becomes '?' and the search resumes at the next.
        if (length == 0) {
            result += '?';
            length = 1;
        }
        at += length;
    }
    return result;
}

std::string joinedLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// letter must be 0 to 31; 0 is Ю and 1 is А.
std::string koiCapital(int letter)
{
    static const char* const capitals[] = {"Ю", "А", "Б", "Ц", "Д", "Е", "Ф", "Г", "Х", "И", "Й",
                                           "К", "Л", "М", "Н", "О", "П", "Я", "Р", "С", "Т", "У",
                                           "Ж", "В", "Ь", "Ы", "З", "Ш", "Э", "Щ", "Ч", "Ъ"};
    return capitals[letter];
}

// Takes the same index as koiCapital, so equal numbers give the two cases of one letter.
std::string koiSmallLetter(int letter)
{
    static const char* const small[] = {"ю", "а", "б", "ц", "д", "е", "ф", "г", "х", "и", "й",
                                        "к", "л", "м", "н", "о", "п", "я", "р", "с", "т", "у",
                                        "ж", "в", "ь", "ы", "з", "ш", "э", "щ", "ч", "ъ"};
    return small[letter];
}

} // namespace machinetest
