#include "devices/Crt8275Renderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/Emulation.h"
#include "core/PropertyParsers.h"
#include "devices/Crt8275.h"

namespace {

// Pixel aspect of a television line: 81/11 for 50 Hz timing (a 13.5 MHz
// sampled PAL line of 704 pixels), 67.5/11 for 60 Hz.
constexpr double aspect50Hz = 81.0 / 11.0;
constexpr double aspect60Hz = 67.5 / 11.0;
constexpr double timing60HzFrom = 55.0;

// The visible part of a 50 Hz and a 60 Hz picture.
struct VisibleTiming {
    double lineMicroseconds; // the whole scan line
    int firstVisibleX;       // in 13.5 MHz samples after the sync
    int firstVisibleLine;
    int visibleLines;
};
constexpr VisibleTiming timing50Hz = {64.0, 140, 23, 288};
constexpr VisibleTiming timing60Hz = {63.556, 130, 19, 240};
constexpr double samplesPerMicrosecond = 13.5;
constexpr int visibleSamples = 704;
constexpr int minCroppedSize = 100;

const char* const multiplySign = "\xC3\x97"; // U+00D7, the sign between the numbers of "crtMode"

// Main font: a 0 bit lights a pixel, so a glyph line outside the font is all
// ones. Alternate font: a 1 bit lights, so all zeros.
constexpr unsigned blankMainGlyphLine = 0xFF;
constexpr unsigned blankAltGlyphLine = 0x00;
constexpr unsigned leftmostPixel = 0x80;

// "50.03": two decimals whatever the C library's locale says.
std::string twoDecimals(double value)
{
    long long hundredths = std::llround(value * 100.0);
    std::string fraction = std::to_string(hundredths % 100);
    return std::to_string(hundredths / 100) + "." + (fraction.size() < 2 ? "0" : "") + fraction;
}

} // namespace

Crt8275Renderer::~Crt8275Renderer()
{
    delete[] cropPixels;
}

bool Crt8275Renderer::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (TextCrtRenderer::setProperty(propertyName, values))
        return true;
    if (propertyName == "crt") {
        crt = findObjectAs<Crt8275>(values[0]);
        return true;
    }
    if (propertyName == "visibleArea") {
        bool on = false;
        if (!parseYesNo(values[0], on))
            return false;
        setVisibleArea(on);
        return true;
    }
    return false;
}

std::string Crt8275Renderer::getPropertyValue(const std::string& propertyName)
{
    std::string value = TextCrtRenderer::getPropertyValue(propertyName);
    if (!value.empty())
        return value;
    if (propertyName == "crtMode") {
        if (!crt || !crt->isRasterRunning())
            return "No sync";
        const Crt8275Frame& f = crt->getFrame();
        std::string rate = twoDecimals(crt->getFrameRate());
        return std::to_string(f.charsPerRow) + multiplySign + std::to_string(f.rows) + multiplySign +
               std::to_string(f.linesPerRow) + "@" + rate + "Hz";
    }
    if (propertyName == "visibleArea")
        return yesNo(visibleArea);
    return std::string();
}

void Crt8275Renderer::toggleVisibleArea()
{
    setVisibleArea(!visibleArea);
}

void Crt8275Renderer::setVisibleArea(bool on)
{
    if (settingVisibleArea)
        return; // already on the way round a chain of renderers that names us again
    settingVisibleArea = true;
    visibleArea = on;
    if (secondaryRenderer)
        secondaryRenderer->setVisibleArea(on);
    settingVisibleArea = false;
}

bool Crt8275Renderer::isActive()
{
    return crt && crt->isRasterRunning();
}

const uint8_t* Crt8275Renderer::fontFor(bool, bool, bool)
{
    return nullptr;
}

const uint8_t* Crt8275Renderer::altFontFor(bool, bool, bool)
{
    return nullptr;
}

uint32_t Crt8275Renderer::bgColorFor(bool, bool, bool)
{
    return 0;
}

void Crt8275Renderer::customDrawLine(uint32_t*, int, int, bool, bool, bool, bool, bool, bool) {}

// --- Shared steps -------------------------------------------------------------

void Crt8275Renderer::computeAspectRatio(int pixelsPerChar)
{
    frameRate = crt->getFrameRate();
    charClockMhz = static_cast<double>(theEmulation->getFrequency() / crt->getClockDivider()) / 1000000.0;
    if (frameRate == 0.0 || charClockMhz == 0.0) {
        aspectRatio = 1.0;
        return;
    }
    double k = frameRate < timing60HzFrom ? aspect50Hz : aspect60Hz;
    aspectRatio = k / pixelsPerChar / charClockMhz;
}

void Crt8275Renderer::prepareBuffer(int newWidth, int newHeight)
{
    width = newWidth;
    height = newHeight;
    int size = newWidth * newHeight;
    if (size > bufSize) {
        delete[] pixels;
        pixels = new uint32_t[size];
        bufSize = size;
    }
    std::fill(pixels, pixels + size, 0u);
}

bool Crt8275Renderer::inBuffer(const uint8_t* base, int size, const uint8_t* glyph, int index)
{
    // Compared as addresses: a machine renderer's font bank may point past a
    // short font, and nothing outside the buffer may be read.
    if (!base || !glyph)
        return false;
    uintptr_t offset = reinterpret_cast<uintptr_t>(glyph) + static_cast<uintptr_t>(index) -
                       reinterpret_cast<uintptr_t>(base);
    return offset < static_cast<uintptr_t>(size);
}

Crt8275Renderer::CellLook Crt8275Renderer::lookOf(const Crt8275Symbol& s, const Crt8275Symbol* next)
{
    CellLook look;
    look.reverse = reverseFromNextChar && next ? next->reverse : s.reverse;
    look.highlight = highlightFromNextChar && next ? next->highlight : s.highlight;
    const Crt8275Symbol& gpaSource = gpaFromNextChar && next ? *next : s;
    look.gpa0 = gpaSource.gpa0;
    look.gpa1 = gpaSource.gpa1;
    look.on = fgColorFor(look.gpa0, look.gpa1, look.highlight);
    look.off = bgColorFor(look.gpa0, look.gpa1, look.highlight);
    if (look.reverse && reverseEnabled)
        std::swap(look.on, look.off);
    return look;
}

// --- Primary rendering --------------------------------------------------------

void Crt8275Renderer::renderPrimaryFrame()
{
    if (!crt)
        return;
    computeAspectRatio(charWidth);
    const Crt8275Frame& f = crt->getFrame();
    prepareBuffer(f.charsPerRow * charWidth, f.rows * f.linesPerRow);

    const int glyphShift = std::max(0, 8 - charWidth);
    const int lastColumn = f.charsPerRow - 1;
    for (int r = 0; r < f.rows; ++r) {
        for (int c = 0; c < f.charsPerRow; ++c) {
            const Crt8275Symbol& s = f.symbols[r][c];
            const Crt8275Symbol* next = c < lastColumn ? &f.symbols[r][c + 1] : nullptr;
            CellLook look = lookOf(s, next);
            const uint8_t* cellFont = customDraw ? nullptr : fontFor(look.gpa0, look.gpa1, look.highlight);
            const int glyphBase = s.chr * fontCharStride;
            const Crt8275CellLine* litLines = ltenFromNextChar && next ? next->lines : s.lines;
            uint32_t* cell = pixels + r * f.linesPerRow * width + c * charWidth;

            for (int k = 0; k < f.linesPerRow; ++k, cell += width) {
                // In line counter mode the counter runs one line ahead of the
                // character generator's address.
                int fontLine = f.lineCounterMode ? (k == 0 ? f.linesPerRow - 1 : k - 1) : k;
                bool blank = s.lines[k].blank;
                bool lit = litLines[k].lit;
                if (customDraw) {
                    customDrawLine(cell, s.chr, fontLine, lit, blank, look.reverse, look.gpa0, look.gpa1,
                                   look.highlight);
                    continue;
                }
                int index = glyphBase + (fontLine & fontLineMask);
                unsigned g = inBuffer(font, fontSize, cellFont, index) ? cellFont[index] : blankMainGlyphLine;
                g <<= glyphShift;
                for (int x = 0; x < charWidth; ++x, g <<= 1) {
                    bool on = lit || (!blank && !(g & leftmostPixel));
                    cell[x] = on ? look.on : look.off;
                }
            }
        }
    }
    applyVisibleArea(charWidth, f.linesPerRow);
}

// --- Alternate rendering ------------------------------------------------------

void Crt8275Renderer::renderAltFrame()
{
    if (!crt)
        return;
    computeAspectRatio(altCellWidth);
    const Crt8275Frame& f = crt->getFrame();
    const int glyphHeight = f.rows <= 32 ? 16 : f.rows <= 42 ? 12 : 8;
    const int glyphOffset = glyphHeight == 16 ? 20 : glyphHeight == 12 ? 8 : 0;
    if (f.linesPerRow > 0)
        aspectRatio = aspectRatio * glyphHeight / f.linesPerRow;
    prepareBuffer(f.charsPerRow * altCellWidth, f.rows * glyphHeight);

    const bool cursorShown = f.cursorUnderline && (!f.cursorBlink || f.frameNo % 20 < 12);
    const int cursorCol = f.cursorCol - (ltenFromNextChar ? 1 : 0);
    const int lastColumn = f.charsPerRow - 1;
    for (int r = 0; r < f.rows; ++r) {
        for (int c = 0; c < f.charsPerRow; ++c) {
            const Crt8275Symbol& s = f.symbols[r][c];
            const Crt8275Symbol* next = c < lastColumn ? &f.symbols[r][c + 1] : nullptr;
            CellLook look = lookOf(s, next);
            const uint8_t* cellFont = altFontFor(look.gpa0, look.gpa1, look.highlight);
            // The second scan line's blanking stands for the whole cell, so
            // blinking and blanked cells disappear whole.
            const bool blank = s.lines[1].blank;
            const bool cursorCell = cursorShown && f.cursorRow == r && cursorCol == c;
            const int glyphBase = s.chr * altGlyphStride + glyphOffset;
            uint32_t* cell = pixels + r * glyphHeight * width + c * altCellWidth;

            for (int y = 0; y < glyphHeight; ++y, cell += width) {
                bool cursorHere = cursorCell && y >= glyphHeight - 2;
                int index = glyphBase + y;
                unsigned b = inBuffer(altFont, altFontSize, cellFont, index) ? cellFont[index] : blankAltGlyphLine;
                for (int x = 0; x < altCellWidth; ++x) {
                    bool on = cursorHere || (!blank && (b & (leftmostPixel >> x)));
                    cell[x] = on ? look.on : look.off;
                }
            }
        }
    }
    applyVisibleArea(altCellWidth, glyphHeight);
}

// --- Visible area -------------------------------------------------------------

void Crt8275Renderer::applyVisibleArea(int pixelsPerChar, int lineHeight)
{
    if (!visibleArea || width < minCroppedSize || height < minCroppedSize || frameRate == 0.0)
        return;
    const VisibleTiming& tv = frameRate < timing60HzFrom ? timing50Hz : timing60Hz;
    const int lineChars = crt->getCharsPerRow() + crt->getHRetraceChars();
    const int hRetrace = crt->getHRetraceChars();
    const int vRetrace = crt->getVRetraceRows();
    const int lines = crt->getLinesPerRow();

    double charsPerMicrosecond = lineChars / tv.lineMicroseconds;
    int xOffset = static_cast<int>((tv.firstVisibleX * charsPerMicrosecond / samplesPerMicrosecond - hRetrace - 1) *
                                   pixelsPerChar);
    int newWidth = static_cast<int>(visibleSamples * charsPerMicrosecond * pixelsPerChar / samplesPerMicrosecond);
    int yOffset = (tv.firstVisibleLine * lineHeight) / lines - vRetrace * lineHeight;
    int newHeight = (tv.visibleLines * lineHeight) / lines;
    if (newWidth <= 0 || newHeight <= 0)
        return;

    int size = newWidth * newHeight;
    if (size > cropBufSize) {
        delete[] cropPixels;
        cropPixels = new uint32_t[size];
        cropBufSize = size;
    }
    std::fill(cropPixels, cropPixels + size, 0u);
    // Only the overlap is copied: a negative offset pads, a positive one crops.
    int xFrom = std::max(0, -xOffset);
    int xTo = std::min(newWidth, width - xOffset);
    for (int y = 0; y < newHeight; ++y) {
        int sy = y + yOffset;
        if (sy < 0 || sy >= height || xFrom >= xTo)
            continue;
        const uint32_t* src = pixels + sy * width;
        std::copy(src + xFrom + xOffset, src + xTo + xOffset, cropPixels + y * newWidth + xFrom);
    }
    // The uncropped buffer is kept for the next crop, so once the sizes have
    // settled no frame allocates.
    std::swap(pixels, cropPixels);
    std::swap(bufSize, cropBufSize);
    width = newWidth;
    height = newHeight;
    aspectRatio = (4.0 * newHeight) / (3.0 * newWidth);
}
