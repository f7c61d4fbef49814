#include "devices/Crt8275Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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

// How much of a 50 Hz and a 60 Hz picture a television shows: 704 samples of
// 13.5 MHz across a line, and so many lines.
struct VisibleTiming {
    double lineMicroseconds; // the whole scan line
    int visibleLines;
};
constexpr VisibleTiming timing50Hz = {64.0, 288};
constexpr VisibleTiming timing60Hz = {63.556, 240};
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

Crt8275Renderer::Crt8275Renderer() : spanTables(new SpanTable[lookCount]) {}

Crt8275Renderer::~Crt8275Renderer()
{
    delete[] cropPixels;
    delete[] spanTables;
}

bool Crt8275Renderer::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (TextCrtRenderer::setProperty(propertyName, values))
        return true;
    if (propertyName == "crt") {
        return borrowObject(values[0], crt);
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

void Crt8275Renderer::prepareBuffer(int newWidth, int newHeight, bool clear)
{
    width = newWidth;
    height = newHeight;
    int size = newWidth * newHeight;
    if (size > bufSize) {
        delete[] pixels;
        pixels = new uint32_t[size];
        bufSize = size;
    }
    if (clear)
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

// --- Cell looks ----------------------------------------------------------------

// The hooks answer by the three attributes alone, so a frame asks each of them
// at most once per look instead of once per cell.
void Crt8275Renderer::beginLooks()
{
    looksAsked = 0;
    fontsAsked = 0;
    altFontsAsked = 0;
}

int Crt8275Renderer::lookIndexOf(const Crt8275Symbol& s, const Crt8275Symbol* next) const
{
    bool reverse = reverseFromNextChar && next ? next->reverse : s.reverse;
    bool highlight = highlightFromNextChar && next ? next->highlight : s.highlight;
    const Crt8275Symbol& gpaSource = gpaFromNextChar && next ? *next : s;
    return (gpaSource.gpa0 ? lookGpa0 : 0) | (gpaSource.gpa1 ? lookGpa1 : 0) | (highlight ? lookHighlight : 0) |
           (reverse && reverseEnabled ? lookSwapped : 0);
}

void Crt8275Renderer::askColours(int attrs)
{
    const unsigned bit = 1u << attrs;
    if (looksAsked & bit)
        return;
    looksAsked |= bit;
    const bool gpa0 = attrs & lookGpa0;
    const bool gpa1 = attrs & lookGpa1;
    const bool highlight = attrs & lookHighlight;
    lookOn[attrs] = fgColorFor(gpa0, gpa1, highlight);
    lookOff[attrs] = bgColorFor(gpa0, gpa1, highlight);
}

void Crt8275Renderer::askFont(int attrs, bool alternate)
{
    const unsigned bit = 1u << attrs;
    unsigned& asked = alternate ? altFontsAsked : fontsAsked;
    if (asked & bit)
        return;
    asked |= bit;
    const bool gpa0 = attrs & lookGpa0;
    const bool gpa1 = attrs & lookGpa1;
    const bool highlight = attrs & lookHighlight;
    if (alternate)
        lookAltFont[attrs] = altFontFor(gpa0, gpa1, highlight);
    else
        lookFont[attrs] = fontFor(gpa0, gpa1, highlight);
}

const uint8_t* Crt8275Renderer::cellFontFor(int lookIndex, bool alternate)
{
    const int attrs = lookIndex & (lookGpa0 | lookGpa1 | lookHighlight);
    askFont(attrs, alternate);
    return alternate ? lookAltFont[attrs] : lookFont[attrs];
}

const uint32_t (*Crt8275Renderer::spansFor(int lookIndex, int spanWidth))[Crt8275Renderer::maxSpanWidth]
{
    const int attrs = lookIndex & (lookGpa0 | lookGpa1 | lookHighlight);
    askColours(attrs);
    uint32_t on = lookOn[attrs];
    uint32_t off = lookOff[attrs];
    if (lookIndex & lookSwapped)
        std::swap(on, off);
    SpanTable& table = spanTables[lookIndex];
    if (table.width != spanWidth || table.on != on || table.off != off) {
        // Pattern bit spanWidth - 1 is the leftmost pixel; a 1 bit is lit.
        for (int pattern = 0; pattern < (1 << spanWidth); ++pattern)
            for (int x = 0; x < spanWidth; ++x)
                table.spans[pattern][x] = (pattern >> (spanWidth - 1 - x)) & 1 ? on : off;
        table.width = spanWidth;
        table.on = on;
        table.off = off;
    }
    return table.spans;
}

// --- Unchanged pictures ---------------------------------------------------------

void Crt8275Renderer::takePictureInputs(PictureInputs& in, const Crt8275Frame& f, bool alternate) const
{
    in.crt = crt;
    std::copy(std::begin(f.rowVersions), std::end(f.rowVersions), in.rowVersions);
    in.rows = f.rows;
    in.charsPerRow = f.charsPerRow;
    in.linesPerRow = f.linesPerRow;
    in.lineCounterMode = f.lineCounterMode;
    in.alternate = alternate;
    if (alternate) {
        // The only use of the frame counter: everything else of it changes every frame.
        in.cursorShown = altCursorShown(f);
        in.cursorRow = f.cursorRow;
        in.cursorCol = f.cursorCol;
    }
    in.charWidth = charWidth;
    in.fontCharStride = fontCharStride;
    in.fontLineMask = fontLineMask;
    in.ltenFromNextChar = ltenFromNextChar;
    in.reverseFromNextChar = reverseFromNextChar;
    in.highlightFromNextChar = highlightFromNextChar;
    in.gpaFromNextChar = gpaFromNextChar;
    in.reverseEnabled = reverseEnabled;
    in.font = font;
    in.fontSize = fontSize;
    in.altFont = altFont;
    in.altFontSize = altFontSize;
    in.fontLoads = fontLoads;
    in.visibleArea = visibleArea;
    in.frameRate = frameRate;
    in.charClockMhz = charClockMhz;
    in.crtCharsPerRow = crt->getCharsPerRow();
    in.hRetraceChars = crt->getHRetraceChars();
    in.vRetraceRows = crt->getVRetraceRows();
    in.crtLinesPerRow = crt->getLinesPerRow();
}

// Whether the buffer about to be drawn into already holds the picture of
// these inputs; then it is kept as it is.
bool Crt8275Renderer::keepPicture(const PictureInputs& in)
{
    if (!pixels)
        return false;
    for (const Picture& picture : pictures) {
        if (picture.pixels != pixels)
            continue;
        if (!(picture.inputs == in) || !looksAnswerAsBefore(picture.looks))
            return false;
        width = picture.width;
        height = picture.height;
        aspectRatio = picture.aspectRatio;
        return true;
    }
    return false;
}

const Crt8275Renderer::Picture* Crt8275Renderer::pictureIn(const uint32_t* buffer) const
{
    if (!buffer)
        return nullptr;
    for (const Picture& picture : pictures)
        if (picture.pixels == buffer)
            return &picture;
    return nullptr;
}

// The same looks asked, with the same answers.
bool Crt8275Renderer::sameLooks(const LookAnswers& a, const LookAnswers& b)
{
    if (a.colours != b.colours || a.fonts != b.fonts || a.altFonts != b.altFonts)
        return false;
    for (int attrs = 0; attrs < lookAttrCount; ++attrs) {
        const unsigned bit = 1u << attrs;
        if ((a.colours & bit) && (a.on[attrs] != b.on[attrs] || a.off[attrs] != b.off[attrs]))
            return false;
        if ((a.fonts & bit) && a.font[attrs] != b.font[attrs])
            return false;
        if ((a.altFonts & bit) && a.altFont[attrs] != b.altFont[attrs])
            return false;
    }
    return true;
}

void Crt8275Renderer::renderFrame()
{
    TextCrtRenderer::renderFrame();
    // Both buffers hold pictures drawn from the same inputs: the same picture.
    // A buffer without a record (a machine's own line drawing) is always new.
    const Picture* now = pictureIn(pixels);
    const Picture* before = pictureIn(prevPixels);
    if (now && before && now != before && now->inputs == before->inputs && sameLooks(now->looks, before->looks) &&
        now->width == before->width && now->height == before->height && now->aspectRatio == before->aspectRatio)
        samePictureAsBefore();
}

// Equal cells ask the hooks about the same looks; their answers may still
// have changed (a colour mode). The answers stay asked for the painting.
bool Crt8275Renderer::looksAnswerAsBefore(const LookAnswers& before)
{
    for (int attrs = 0; attrs < lookAttrCount; ++attrs) {
        const unsigned bit = 1u << attrs;
        if (before.colours & bit) {
            askColours(attrs);
            if (lookOn[attrs] != before.on[attrs] || lookOff[attrs] != before.off[attrs])
                return false;
        }
        if (before.fonts & bit) {
            askFont(attrs, false);
            if (lookFont[attrs] != before.font[attrs])
                return false;
        }
        if (before.altFonts & bit) {
            askFont(attrs, true);
            if (lookAltFont[attrs] != before.altFont[attrs])
                return false;
        }
    }
    return true;
}

void Crt8275Renderer::forgetPicture(const uint32_t* buffer)
{
    if (!buffer)
        return;
    for (Picture& picture : pictures)
        if (picture.pixels == buffer)
            picture.pixels = nullptr;
    if (canvas.pixels == buffer)
        canvas.pixels = nullptr;
    // Painting into the canvas is what the crop copies' paint counts follow;
    // only overwriting a copy itself makes it unknown.
    for (CropCopy& copy : cropCopies)
        if (copy.buffer == buffer)
            copy.buffer = nullptr;
}

// Before drawing: the buffer drawn into and the crop's spare are about to be
// overwritten (or freed, and a new buffer may get the same address).
void Crt8275Renderer::forgetOverwrittenPictures()
{
    forgetPicture(pixels);
    forgetPicture(cropPixels);
}

// Whether two pictures differ at most in the rows whose decoding changed.
bool Crt8275Renderer::sameButRows(const PictureInputs& a, const PictureInputs& b)
{
    PictureInputs rowless = a;
    std::copy(std::begin(b.rowVersions), std::end(b.rowVersions), rowless.rowVersions);
    return rowless == b;
}

// Chooses the buffer to paint into and the rows to paint: cropped, the
// picture is painted over the uncropped one the last crop was taken from;
// otherwise over the buffer's own. Only rows whose decoding changed since
// that picture are painted when nothing else differs. Answers whether the
// picture will be cropped.
bool Crt8275Renderer::beginPainting(const PictureInputs& in, int pictureWidth, int pictureHeight, int pixelsPerChar,
                                    int lineHeight)
{
    Crop crop;
    const bool cropping = cropOf(pixelsPerChar, lineHeight, pictureWidth, pictureHeight, crop);
    if (cropping) {
        std::swap(pixels, cropPixels);
        std::swap(bufSize, cropBufSize);
    }
    const Picture* before = nullptr;
    if (cropping) {
        if (canvas.pixels && canvas.pixels == pixels)
            before = &canvas;
    } else {
        for (const Picture& picture : pictures)
            if (picture.pixels && picture.pixels == pixels)
                before = &picture;
    }
    const bool partial = before && sameButRows(before->inputs, in) && looksAnswerAsBefore(before->looks);
    for (int r = 0; r < Crt8275Frame::maxRows; ++r)
        rowsToPaint[r] = !partial || before->inputs.rowVersions[r] != in.rowVersions[r];
    cropBase = CropCopy();
    for (const CropCopy& copy : cropCopies)
        if (cropping && copy.buffer && copy.buffer == cropPixels)
            cropBase = copy;
    forgetOverwrittenPictures();
    const uint32_t* kept = pixels;
    prepareBuffer(pictureWidth, pictureHeight, false);
    if (pixels != kept)
        std::fill(std::begin(rowsToPaint), std::end(rowsToPaint), true);
    if (cropping)
        stampCanvasRows();
    return cropping;
}

void Crt8275Renderer::forgetCropCopies()
{
    cropBase = CropCopy();
    for (CropCopy& copy : cropCopies)
        copy.buffer = nullptr;
}

void Crt8275Renderer::stampCanvasRows()
{
    ++canvasPaints;
    for (int r = 0; r < Crt8275Frame::maxRows; ++r)
        if (rowsToPaint[r])
            canvasRowPaint[r] = canvasPaints;
}

// After a crop of the canvas into the buffer now shown.
void Crt8275Renderer::noteCropCopy()
{
    CropCopy* slot = &cropCopies[0];
    for (CropCopy& copy : cropCopies) {
        if (!copy.buffer) {
            slot = &copy;
            break;
        }
    }
    *slot = lastCropCopy;
    slot->buffer = pixels;
    slot->canvasPixels = cropPixels;
    slot->canvasPaint = canvasPaints;
}

void Crt8275Renderer::endPainting(const PictureInputs& in, bool cropping, int pixelsPerChar, int lineHeight)
{
    applyVisibleArea(pixelsPerChar, lineHeight);
    if (cropping) {
        recordPicture(canvas, cropPixels, in);
        noteCropCopy();
    }
    cropBase = CropCopy();
    notePicture(in);
}

void Crt8275Renderer::notePicture(const PictureInputs& in)
{
    Picture* slot = &pictures[0];
    for (Picture& picture : pictures) {
        if (!picture.pixels) {
            slot = &picture;
            break;
        }
    }
    recordPicture(*slot, pixels, in);
}

void Crt8275Renderer::recordPicture(Picture& slot, const uint32_t* buffer, const PictureInputs& in)
{
    slot.pixels = buffer;
    slot.inputs = in;
    slot.looks.colours = looksAsked;
    slot.looks.fonts = fontsAsked;
    slot.looks.altFonts = altFontsAsked;
    std::copy(lookOn, lookOn + lookAttrCount, slot.looks.on);
    std::copy(lookOff, lookOff + lookAttrCount, slot.looks.off);
    std::copy(lookFont, lookFont + lookAttrCount, slot.looks.font);
    std::copy(lookAltFont, lookAltFont + lookAttrCount, slot.looks.altFont);
    slot.width = width;
    slot.height = height;
    slot.aspectRatio = aspectRatio;
}

// --- Primary rendering --------------------------------------------------------

void Crt8275Renderer::renderPrimaryFrame()
{
    if (!crt)
        return;
    computeAspectRatio(charWidth);
    const Crt8275Frame& f = crt->getFrame();
    const bool painted = !customDraw && charWidth >= 1 && charWidth <= maxSpanWidth;
    beginLooks();
    PictureInputs in;
    if (painted) {
        takePictureInputs(in, f, false);
        if (keepPicture(in))
            return;
    }
    // The painters cover every pixel; only a machine's own line drawing may
    // leave some as they were cleared.
    const int pictureWidth = f.charsPerRow * charWidth;
    const int pictureHeight = f.rows * f.linesPerRow;
    if (!painted) {
        // Painted outside the canvas, whose buffer the crop then overwrites.
        forgetOverwrittenPictures();
        forgetCropCopies();
        prepareBuffer(pictureWidth, pictureHeight, true);
        renderPrimaryGeneric(f);
        applyVisibleArea(charWidth, f.linesPerRow);
        return;
    }
    const bool cropping = beginPainting(in, pictureWidth, pictureHeight, charWidth, f.linesPerRow);
    switch (charWidth) {
    case 1: paintPrimaryRows<1>(f); break;
    case 2: paintPrimaryRows<2>(f); break;
    case 3: paintPrimaryRows<3>(f); break;
    case 4: paintPrimaryRows<4>(f); break;
    case 5: paintPrimaryRows<5>(f); break;
    case 6: paintPrimaryRows<6>(f); break;
    case 7: paintPrimaryRows<7>(f); break;
    default: paintPrimaryRows<8>(f); break;
    }
    endPainting(in, cropping, charWidth, f.linesPerRow);
}

// W pixels a cell: every cell line is one span copied from the look's table.
template <int W>
void Crt8275Renderer::paintPrimaryRows(const Crt8275Frame& f)
{
    constexpr unsigned patternMask = (1u << W) - 1;
    const int lastColumn = f.charsPerRow - 1;
    const uintptr_t fontRoom = static_cast<uintptr_t>(fontSize);
    // Far outside any font: a cell without a font draws its glyph lines blank.
    const uintptr_t noGlyph = ~static_cast<uintptr_t>(0) / 2;
    for (int r = 0; r < f.rows; ++r) {
        if (!rowsToPaint[r])
            continue;
        const Crt8275Symbol* row = f.symbols[r];
        for (int c = 0; c < f.charsPerRow; ++c) {
            const Crt8275Symbol& s = row[c];
            const Crt8275Symbol* next = c < lastColumn ? &row[c + 1] : nullptr;
            const int look = lookIndexOf(s, next);
            const uint8_t* cellFont = cellFontFor(look, false);
            CellPaint& p = rowPaint[c];
            p.symbol = &s;
            p.litLines = ltenFromNextChar && next ? next->lines : s.lines;
            p.spans = spansFor(look, W);
            // Compared as addresses, as inBuffer does: a machine's font bank
            // may point past a short font.
            p.glyphOffset = font && cellFont ? reinterpret_cast<uintptr_t>(cellFont) +
                                                   static_cast<uintptr_t>(s.chr * fontCharStride) -
                                                   reinterpret_cast<uintptr_t>(font)
                                             : noGlyph;
        }
        uint32_t* line = pixels + r * f.linesPerRow * width;
        for (int k = 0; k < f.linesPerRow; ++k, line += width) {
            // In line counter mode the counter runs one line ahead of the
            // character generator's address.
            const int fontLine = (f.lineCounterMode ? (k == 0 ? f.linesPerRow - 1 : k - 1) : k) & fontLineMask;
            uint32_t* cell = line;
            for (int c = 0; c < f.charsPerRow; ++c, cell += W) {
                const CellPaint& p = rowPaint[c];
                unsigned pattern;
                if (p.litLines[k].lit) {
                    pattern = patternMask;
                } else if (p.symbol->lines[k].blank) {
                    pattern = 0;
                } else {
                    const uintptr_t at = p.glyphOffset + static_cast<uintptr_t>(fontLine);
                    // A 0 bit of the character generator is lit.
                    pattern = at < fontRoom ? ~static_cast<unsigned>(font[at]) & patternMask : 0;
                }
                std::memcpy(cell, p.spans[pattern], W * sizeof(uint32_t));
            }
        }
    }
}

// A machine's own line drawing, or a cell width the painters do not cover.
void Crt8275Renderer::renderPrimaryGeneric(const Crt8275Frame& f)
{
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
    beginLooks();
    PictureInputs in;
    takePictureInputs(in, f, true);
    if (keepPicture(in))
        return;
    const bool cropping = beginPainting(in, f.charsPerRow * altCellWidth, f.rows * glyphHeight, altCellWidth, glyphHeight);
    paintAltRows(f, glyphHeight, glyphOffset);
    endPainting(in, cropping, altCellWidth, glyphHeight);
}

// The alternate rendering draws the underline cursor itself, blinking at the
// controller's cursor rate.
bool Crt8275Renderer::altCursorShown(const Crt8275Frame& f)
{
    return f.cursorUnderline && (!f.cursorBlink || f.frameNo % 20 < 12);
}

void Crt8275Renderer::paintAltRows(const Crt8275Frame& f, int glyphHeight, int glyphOffset)
{
    const bool cursorShown = altCursorShown(f);
    const int cursorCol = f.cursorCol - (ltenFromNextChar ? 1 : 0);
    const int lastColumn = f.charsPerRow - 1;
    const uintptr_t fontRoom = static_cast<uintptr_t>(altFontSize);
    const uintptr_t noGlyph = ~static_cast<uintptr_t>(0) / 2;
    for (int r = 0; r < f.rows; ++r) {
        if (!rowsToPaint[r])
            continue;
        const Crt8275Symbol* row = f.symbols[r];
        for (int c = 0; c < f.charsPerRow; ++c) {
            const Crt8275Symbol& s = row[c];
            const Crt8275Symbol* next = c < lastColumn ? &row[c + 1] : nullptr;
            const int look = lookIndexOf(s, next);
            const uint8_t* cellFont = cellFontFor(look, true);
            CellPaint& p = rowPaint[c];
            p.symbol = &s;
            p.spans = spansFor(look, altCellWidth);
            p.cursor = cursorShown && f.cursorRow == r && cursorCol == c;
            // The second scan line's blanking stands for the whole cell, so
            // blinking and blanked cells disappear whole.
            p.glyphOffset = s.lines[1].blank || !altFont || !cellFont
                                ? noGlyph
                                : reinterpret_cast<uintptr_t>(cellFont) +
                                      static_cast<uintptr_t>(s.chr * altGlyphStride + glyphOffset) -
                                      reinterpret_cast<uintptr_t>(altFont);
        }
        uint32_t* line = pixels + r * glyphHeight * width;
        for (int y = 0; y < glyphHeight; ++y, line += width) {
            const bool cursorLine = y >= glyphHeight - 2;
            uint32_t* cell = line;
            for (int c = 0; c < f.charsPerRow; ++c, cell += altCellWidth) {
                const CellPaint& p = rowPaint[c];
                unsigned pattern;
                if (cursorLine && p.cursor) {
                    pattern = spanPatterns - 1;
                } else {
                    const uintptr_t at = p.glyphOffset + static_cast<uintptr_t>(y);
                    // A 1 bit of the alternate font is lit.
                    pattern = at < fontRoom ? altFont[at] : blankAltGlyphLine;
                }
                std::memcpy(cell, p.spans[pattern], altCellWidth * sizeof(uint32_t));
            }
        }
    }
}

// --- Visible area -------------------------------------------------------------

bool Crt8275Renderer::cropOf(int pixelsPerChar, int lineHeight, int pictureWidth, int pictureHeight, Crop& crop) const
{
    if (!visibleArea || pictureWidth < minCroppedSize || pictureHeight < minCroppedSize || frameRate == 0.0)
        return false;
    const VisibleTiming& tv = frameRate < timing60HzFrom ? timing50Hz : timing60Hz;
    const int lineChars = crt->getCharsPerRow() + crt->getHRetraceChars();
    const int lines = crt->getLinesPerRow();

    double charsPerMicrosecond = lineChars / tv.lineMicroseconds;
    crop.width = static_cast<int>(visibleSamples * charsPerMicrosecond * pixelsPerChar / samplesPerMicrosecond);
    crop.height = (tv.visibleLines * lineHeight) / lines;
    // The television's window sits in the middle of the picture. Placed by
    // the sync instead, it would cut a picture as wide as the RK-86's unevenly
    // (almost five characters on the left and three on the right, more than a
    // row at the top and nothing at the bottom): a program that draws up to the
    // screen's edges would lose one border while the other touched the edge.
    crop.xOffset = (pictureWidth - crop.width) / 2;
    crop.yOffset = (pictureHeight - crop.height) / 2;
    return crop.width > 0 && crop.height > 0;
}

void Crt8275Renderer::applyVisibleArea(int pixelsPerChar, int lineHeight)
{
    Crop crop;
    if (!cropOf(pixelsPerChar, lineHeight, width, height, crop))
        return;
    const int newWidth = crop.width;
    const int newHeight = crop.height;
    const int xOffset = crop.xOffset;
    const int yOffset = crop.yOffset;

    int size = newWidth * newHeight;
    if (size > cropBufSize) {
        delete[] cropPixels;
        cropPixels = new uint32_t[size];
        cropBufSize = size;
        forgetCropCopies(); // a new buffer, maybe at an old address
    }
    lastCropCopy = CropCopy{nullptr, nullptr, 0, width, height, lineHeight, crop};
    // Over a crop of this canvas with the same geometry only the rows painted
    // since are copied again.
    const bool incremental = cropBase.buffer == cropPixels && cropBase.canvasPixels == pixels &&
                             cropBase.canvasWidth == width && cropBase.canvasHeight == height &&
                             cropBase.lineHeight == lineHeight && cropBase.crop == crop;
    // Only the overlap is copied: a negative offset pads, a positive one crops.
    // The padding alone is cleared.
    int xFrom = std::min(newWidth, std::max(0, -xOffset));
    int xTo = std::max(xFrom, std::min(newWidth, width - xOffset));
    for (int y = 0; y < newHeight; ++y) {
        uint32_t* dst = cropPixels + y * newWidth;
        int sy = y + yOffset;
        if (sy < 0 || sy >= height || xFrom >= xTo) {
            if (!incremental)
                std::fill(dst, dst + newWidth, 0u);
            continue;
        }
        if (incremental && canvasRowPaint[std::min(sy / lineHeight, Crt8275Frame::maxRows - 1)] <= cropBase.canvasPaint)
            continue;
        const uint32_t* src = pixels + sy * width;
        std::fill(dst, dst + xFrom, 0u);
        std::copy(src + xFrom + xOffset, src + xTo + xOffset, dst + xFrom);
        std::fill(dst + xTo, dst + newWidth, 0u);
    }
    // The uncropped buffer is kept for the next crop, so once the sizes have
    // settled no frame allocates.
    std::swap(pixels, cropPixels);
    std::swap(bufSize, cropBufSize);
    width = newWidth;
    height = newHeight;
    aspectRatio = (4.0 * newHeight) / (3.0 * newWidth);
}
