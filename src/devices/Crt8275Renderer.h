#pragma once
// Draws the frame record that a Crt8275 has decoded. The base of the renderers
// of the 8275 machines, which differ only in what the hooks answer: the font of
// a cell, its colours, and whether a character line is drawn by the machine's
// own code.
//
// Primary rendering: scan line by scan line from the machine's character
// generator (charWidth pixels a cell, one font byte a line, a 0 bit lit), with
// the controller's blanking, underline and cursor. Alternate rendering: a
// cleaner picture from a font of 8-pixel cells (36 bytes a character: glyphs
// of 8, 12 and 16 lines at offsets 0, 8 and 20, a 1 bit lit) whose height
// follows the number of rows. Either can be cropped or padded to what a
// television shows ("visibleArea"), centred on the picture; both set the pixel
// aspect ratio from the controller's timing.
//
// A glyph line that lies outside the loaded font (a short or missing file)
// draws as blank, and a renderer without a controller draws nothing.
//
// A picture is painted only when something it is drawn from has changed
// since the buffer being drawn into was painted (two frames before, as the
// buffers alternate): the rows' decoding numbers, the geometry, the hooks'
// answers, the fonts and the options. A machine's own line drawing is always
// painted, since its code may read anything. Font bytes are replaced only
// through the font properties.
#include <cstdint>

#include "devices/Crt8275.h"
#include "devices/TextCrtRenderer.h"

class Crt8275Renderer : public TextCrtRenderer {
public:
    Crt8275Renderer();
    ~Crt8275Renderer() override;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    std::string getPropertyValue(const std::string& propertyName) override;
    void toggleVisibleArea() override;
    void setVisibleArea(bool on) override;
    bool isActive() override;
    // A frame whose picture is the one of the frame before keeps its number,
    // so the window shows a still screen once.
    void renderFrame() override;
    void renderPrimaryFrame() override;
    void renderAltFrame() override;

    // The second half of the machine's fonts, where a machine has one: the
    // hooks below answer it, so a change repaints the picture.
    void setFontBank(bool on) { fontBank = on; }
    bool getFontBank() const { return fontBank; }

protected:
    // The character generator of the RK-86 and its relatives: 6-pixel cells,
    // 8 bytes a glyph, the glyph line taken modulo 8.
    void useRkFamilyFont()
    {
        charWidth = 6;
        fontCharStride = 8;
        fontLineMask = 7;
    }

    // A machine's two-part character generator: 128 glyphs a part, 8 bytes a
    // glyph in the main font and 36 in the alternate one.
    static constexpr int mainFontBankSize = 1024;
    static constexpr int altFontBankSize = 4608;

    // The part of a font that fontBank selects; none when that part begins
    // beyond the end of a short font, whose glyphs then draw blank.
    const uint8_t* fontBankOf(const uint8_t* buffer, int size, int bankSize) const
    {
        if (!fontBank)
            return buffer;
        return buffer && size > bankSize ? buffer + bankSize : nullptr;
    }

    virtual const uint8_t* fontFor(bool gpa0, bool gpa1, bool highlight);
    virtual const uint8_t* altFontFor(bool gpa0, bool gpa1, bool highlight);
    virtual uint32_t fgColorFor(bool gpa0, bool gpa1, bool highlight) = 0;
    virtual uint32_t bgColorFor(bool gpa0, bool gpa1, bool highlight);
    virtual void customDrawLine(uint32_t* linePixels, int chr, int fontLine, bool lit, bool blank, bool reverse,
                                bool gpa0, bool gpa1, bool highlight);

    Crt8275* crt = nullptr;             // the controller drawn; not owned
    bool fontBank = false;              // machine renderers' second font half
    int fontCharStride = 0;             // bytes per glyph in the main font
    int charWidth = 0;                  // pixels per cell, primary rendering (1-8)
    int fontLineMask = 0;               // applied to the font line before indexing
    bool customDraw = false;            // lines drawn by customDrawLine
    bool ltenFromNextChar = false;      // lit lines from the next cell
    bool reverseFromNextChar = false;   // reverse from the next cell
    bool highlightFromNextChar = false; // highlight from the next cell
    bool gpaFromNextChar = false;       // gpa0 / gpa1 from the next cell
    bool reverseEnabled = false;        // reverse swaps the colours
    double charClockMhz = 0.0;          // computed at every render
    double frameRate = 0.0;             // computed at every render
    bool visibleArea = false;

private:
    struct CellLook {
        bool reverse;
        bool highlight;
        bool gpa0;
        bool gpa1;
        uint32_t on;  // colours with reverse video already applied
        uint32_t off;
    };

    static constexpr int altGlyphStride = 36;
    static constexpr int altCellWidth = 8;
    static constexpr int maxSymbols = 128;
    static constexpr int maxSpanWidth = 8;
    static constexpr int spanPatterns = 1 << maxSpanWidth;

    // A cell's attributes as an index: gpa0, gpa1, highlight and whether its
    // colours are swapped by reverse video.
    static constexpr int lookGpa0 = 1;
    static constexpr int lookGpa1 = 2;
    static constexpr int lookHighlight = 4;
    static constexpr int lookSwapped = 8;
    static constexpr int lookCount = 16;
    static constexpr int lookAttrCount = 8; // looks without the swap

    // The pixels of every glyph line pattern in one look's colours: the
    // painters copy a whole cell line from here instead of choosing each
    // pixel. Built when a look's colours change, so mostly once.
    struct SpanTable {
        uint32_t on = 0;
        uint32_t off = 0;
        int width = 0; // 0: not built
        uint32_t spans[spanPatterns][maxSpanWidth];
    };

    // What the painters need of one cell of the row being drawn.
    struct CellPaint {
        const Crt8275Symbol* symbol;    // blank flags, always the cell's own
        const Crt8275CellLine* litLines;
        const uint32_t (*spans)[maxSpanWidth];
        uintptr_t glyphOffset;          // of the glyph in the font buffer; out of range when none
        bool cursor;                    // alternate rendering: the underline cursor's cell
    };

    // What a picture is drawn from, except the hooks' answers.
    struct PictureInputs {
        const Crt8275* crt = nullptr;
        uint64_t rowVersions[Crt8275Frame::maxRows] = {};
        int rows = 0;
        int charsPerRow = 0;
        int linesPerRow = 0;
        bool lineCounterMode = false;
        bool alternate = false;
        bool cursorShown = false;     // the cursor the alternate rendering draws itself
        int cursorRow = 0;
        int cursorCol = 0;
        int charWidth = 0;
        int fontCharStride = 0;
        int fontLineMask = 0;
        bool ltenFromNextChar = false;
        bool reverseFromNextChar = false;
        bool highlightFromNextChar = false;
        bool gpaFromNextChar = false;
        bool reverseEnabled = false;
        const uint8_t* font = nullptr;
        int fontSize = 0;
        const uint8_t* altFont = nullptr;
        int altFontSize = 0;
        uint64_t fontLoads = 0;
        bool visibleArea = false;
        double frameRate = 0.0;
        double charClockMhz = 0.0;
        int crtCharsPerRow = 0;
        int hRetraceChars = 0;
        int vRetraceRows = 0;
        int crtLinesPerRow = 0;
        bool operator==(const PictureInputs&) const = default;
    };

    // The hooks' answers a frame asked for, by look without the swap.
    struct LookAnswers {
        unsigned colours = 0; // bit per look
        unsigned fonts = 0;
        unsigned altFonts = 0;
        uint32_t on[lookAttrCount] = {};
        uint32_t off[lookAttrCount] = {};
        const uint8_t* font[lookAttrCount] = {};
        const uint8_t* altFont[lookAttrCount] = {};
    };

    // A buffer holding a finished picture and what it was drawn from.
    struct Picture {
        const uint32_t* pixels = nullptr; // null: slot free
        PictureInputs inputs;
        LookAnswers looks;
        int width = 0;
        int height = 0;
        double aspectRatio = 1.0;
    };
    // The buffers that can hold a picture: the two shown and the crop's spare.
    static constexpr int pictureSlots = 3;

    void takePictureInputs(PictureInputs& in, const Crt8275Frame& f, bool alternate) const;
    bool keepPicture(const PictureInputs& in);
    const Picture* pictureIn(const uint32_t* buffer) const;
    static bool sameLooks(const LookAnswers& a, const LookAnswers& b);
    bool looksAnswerAsBefore(const LookAnswers& before);
    void askColours(int attrs);
    void askFont(int attrs, bool alternate);
    void forgetPicture(const uint32_t* buffer);
    void forgetOverwrittenPictures();
    void notePicture(const PictureInputs& in);
    void recordPicture(Picture& slot, const uint32_t* buffer, const PictureInputs& in);
    static bool sameButRows(const PictureInputs& a, const PictureInputs& b);
    bool beginPainting(const PictureInputs& in, int pictureWidth, int pictureHeight, int pixelsPerChar,
                       int lineHeight);
    void endPainting(const PictureInputs& in, bool cropping, int pixelsPerChar, int lineHeight);

    // What a television shows of a picture.
    struct Crop {
        int width = 0;
        int height = 0;
        int xOffset = 0; // of the picture's first shown pixel; negative: padded
        int yOffset = 0;
        bool operator==(const Crop&) const = default;
    };
    // A shown buffer that holds a crop of the uncropped picture (the canvas):
    // the canvas's paint count then, and the geometry. A new crop of the same
    // geometry into it need copy only the rows painted into the canvas since.
    struct CropCopy {
        const uint32_t* buffer = nullptr; // null: none
        const uint32_t* canvasPixels = nullptr;
        uint64_t canvasPaint = 0;
        int canvasWidth = 0;
        int canvasHeight = 0;
        int lineHeight = 0;
        Crop crop;
    };
    bool cropOf(int pixelsPerChar, int lineHeight, int pictureWidth, int pictureHeight, Crop& crop) const;
    void computeAspectRatio(int pixelsPerChar);
    void prepareBuffer(int newWidth, int newHeight, bool clear);
    void applyVisibleArea(int pixelsPerChar, int lineHeight);
    void stampCanvasRows();
    void forgetCropCopies();
    void noteCropCopy();
    CellLook lookOf(const Crt8275Symbol& s, const Crt8275Symbol* next);
    int lookIndexOf(const Crt8275Symbol& s, const Crt8275Symbol* next) const;
    const uint32_t (*spansFor(int lookIndex, int spanWidth))[maxSpanWidth];
    const uint8_t* cellFontFor(int lookIndex, bool alternate);
    void beginLooks();
    void renderPrimaryGeneric(const Crt8275Frame& f);
    template <int W> void paintPrimaryRows(const Crt8275Frame& f);
    void paintAltRows(const Crt8275Frame& f, int glyphHeight, int glyphOffset);
    static bool altCursorShown(const Crt8275Frame& f);
    static bool inBuffer(const uint8_t* base, int size, const uint8_t* glyph, int index);

    SpanTable* spanTables = nullptr;   // lookCount tables; owned
    unsigned looksAsked = 0;           // bit per look: colours asked this frame
    unsigned fontsAsked = 0;           // bit per look: font asked this frame
    unsigned altFontsAsked = 0;
    uint32_t lookOn[lookCount] = {};   // this frame's colours per look
    uint32_t lookOff[lookCount] = {};
    const uint8_t* lookFont[lookCount] = {};
    const uint8_t* lookAltFont[lookCount] = {};
    CellPaint rowPaint[Crt8275Frame::maxColumns] = {};
    uint32_t* cropPixels = nullptr; // the uncropped picture, kept to be reused; owned
    int cropBufSize = 0;
    bool settingVisibleArea = false; // guards a secondaryRenderer chain that loops back
    Picture pictures[pictureSlots];
    Picture canvas;                         // the uncropped picture in cropPixels
    bool rowsToPaint[Crt8275Frame::maxRows] = {};
    CropCopy cropCopies[pictureSlots];
    CropCopy cropBase;                      // the copy the crop being painted overwrites
    CropCopy lastCropCopy;                  // the geometry of the last crop
    uint64_t canvasPaints = 0;
    uint64_t canvasRowPaint[Crt8275Frame::maxRows] = {}; // the paint that last drew each canvas row
};
