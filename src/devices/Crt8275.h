#pragma once
// Intel 8275 programmable CRT controller of the RK-86 family.
//
//   A0  write       read
//   1   command     status (FO, DU, IC, LP and IR cleared by the read)
//   0   parameter   parameter (Reset parameters and cursor read back)
//
// Commands (bits 7-5): 0 Reset (4 parameters), 1 Start Display (bits 4-2
// burst space, bits 1-0 burst count), 2 Stop Display, 3 Read Light Pen,
// 4 Load Cursor (column, row), 5 Enable Interrupt, 6 Disable Interrupt,
// 7 Preset Counters.
//
// Reset parameters:
//   1: bit 7 spaced rows, bits 6-0 characters per row - 1
//   2: bits 7-6 vertical retrace rows - 1, bits 5-0 rows per frame - 1
//   3: bits 7-4 underline line, bits 3-0 lines per row - 1
//   4: bit 7 line counter mode, bit 6 non-transparent attributes, bit 5
//      non-blinking cursor, bit 4 underline cursor, bits 3-0 (hretrace - 2) / 2
//
// The controller fetches every character row through a Dma8257 channel in
// bursts that are charged to the processor (the DMA engine is this object's
// active part) and decodes each row into a frame record of symbols; its raster
// (Crt8275Raster) counts the character clocks of every line and calls the
// machine core's hrtc and vrtc.
//
// Not emulated: the light pen (LP never set), spaced rows (stored only), the
// interrupt pin (IR status only; machines take their interrupt from vrtc) and
// the line attribute outputs of character attribute codes (only their blanking
// and underline effects are decoded). A row wider than 80 characters keeps its
// timing but only its first 80 columns are stored and decoded.
#include <cstdint>

#include "core/AddressableDevice.h"
#include "core/IActive.h"

class Dma8257;
class Emulation;
class PlatformCore;
class Crt8275Raster;

enum Crt8275Command {
    CRT_RESET = 0,
    CRT_START_DISPLAY = 1,
    CRT_STOP_DISPLAY = 2,
    CRT_READ_LIGHT_PEN = 3,
    CRT_LOAD_CURSOR = 4,
    CRT_ENABLE_INTERRUPT = 5,
    CRT_DISABLE_INTERRUPT = 6,
    CRT_PRESET_COUNTERS = 7,
};

enum Crt8275Status : uint8_t {
    CRT_ST_FO = 0x01, // FIFO overrun
    CRT_ST_DU = 0x02, // DMA underrun
    CRT_ST_VE = 0x04, // video enabled
    CRT_ST_IC = 0x08, // improper command: parameters outstanding
    CRT_ST_LP = 0x10, // light pen (never set)
    CRT_ST_IR = 0x20, // interrupt request
    CRT_ST_IE = 0x40, // interrupt enabled
};

// One scan line of a character cell.
struct Crt8275CellLine {
    bool blank = false; // the character generator's pixels are suppressed
    bool lit = false;   // the whole line is lit (underline, cursor)
};

// One character cell of the decoded frame.
struct Crt8275Symbol {
    uint8_t chr = 0; // 7-bit character code
    bool reverse = false;
    bool highlight = false;
    bool gpa0 = false;
    bool gpa1 = false;
    Crt8275CellLine lines[16];
};

// The decoded picture that the renderer draws.
struct Crt8275Frame {
    static constexpr int maxRows = 64;
    static constexpr int maxColumns = 80;

    int rows = 0;         // geometry, refreshed at every decoded row
    int charsPerRow = 0;  // at most maxColumns
    int linesPerRow = 0;
    bool lineCounterMode = false;
    Crt8275Symbol symbols[maxRows][maxColumns];
    // A row's number changes whenever its decoding changes its cells, so a
    // renderer can tell an unchanged picture by the numbers alone. Never
    // reused, across controllers too; 0 for a row never decoded.
    uint64_t rowVersions[maxRows] = {};
    int cursorRow = 0;    // cursor registers and frame counter, taken at frame start
    int cursorCol = 0;
    int frameNo = 0;
    bool cursorBlink = false;
    bool cursorUnderline = false;
};

class Crt8275 : public AddressableDevice, public IActive {
public:
    Crt8275();
    ~Crt8275() override;

    void setFrequency(int64_t hz) override;
    void init() override;
    void reset() override;
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

    void writeByte(int addr, uint8_t value) override;
    uint8_t readByte(int addr) override;

    // The DMA engine: one byte fetched, or one pause between bursts.
    void runStep() override;

    double getFrameRate() const;

    // Read directly by the renderer.
    const Crt8275Frame& getFrame() const { return frame; }
    bool isRasterRunning() const { return rasterRunning; }
    int getCharsPerRow() const { return charsPerRow; }
    int getHRetraceChars() const { return hRetraceChars; }
    int getVRetraceRows() const { return vRetraceRows; }
    int getLinesPerRow() const { return linesPerRow; }

private:
    friend class Crt8275Raster;

    static constexpr int rowBufferSize = Crt8275Frame::maxColumns;
    static constexpr int fifoSize = 16;
    static constexpr int paramCount = 4;
    // Processor clocks of a DMA cycle: the first of a burst, each further one.
    static constexpr int firstCycleClocks = 8;
    static constexpr int furtherCycleClocks = 4;

    // Command and parameter decoding.
    static constexpr int commandShift = 5;
    static constexpr int burstSpaceShift = 2;
    static constexpr int burstSpaceMask = 7;
    static constexpr int burstCountMask = 3;
    static constexpr uint8_t statusKeptOnRead = CRT_ST_IE | CRT_ST_VE | 0x80;

    // Reset parameters and the cursor.
    static constexpr uint8_t spacedRowsBit = 0x80;       // parameter 1
    static constexpr uint8_t charsPerRowMask = 0x7F;
    static constexpr uint8_t rowsPerFrameMask = 0x3F;    // parameter 2
    static constexpr int vRetraceShift = 6;
    static constexpr uint8_t linesPerRowMask = 0x0F;     // parameter 3
    static constexpr int underlineShift = 4;
    static constexpr uint8_t lineCounterModeBit = 0x80;  // parameter 4
    static constexpr uint8_t nonTransparentBit = 0x40;
    static constexpr uint8_t nonBlinkingCursorBit = 0x20;
    static constexpr uint8_t underlineCursorBit = 0x10;
    static constexpr uint8_t hRetraceMask = 0x0F;
    static constexpr uint8_t cursorColMask = 0x7F;
    static constexpr uint8_t cursorRowMask = 0x3F;

    // Field attribute bits (codes 0x80-0xBF).
    static constexpr uint8_t fieldUnderline = 0x20;
    static constexpr uint8_t fieldReverse = 0x10;
    static constexpr uint8_t fieldGpa1 = 0x08;
    static constexpr uint8_t fieldGpa0 = 0x04;
    static constexpr uint8_t fieldBlink = 0x02;
    static constexpr uint8_t fieldHighlight = 0x01;

    // Frame counter bits: blinking characters 16 frames shown, 16 blanked;
    // the cursor 8 on, 8 off.
    static constexpr int blinkOffFrameBit = 0x10;
    static constexpr int cursorOnFrameBit = 0x08;

    // Character codes.
    static constexpr uint8_t charCodeMask = 0x7F;
    static constexpr uint8_t specialCodeMask = 0xC0;
    static constexpr uint8_t fieldAttrCode = 0x80;  // 10xxxxxx
    static constexpr uint8_t charAttrCode = 0xC0;   // 11xxxxxx below 0xF0
    static constexpr uint8_t endCodes = 0xF0;       // 1111xxxx
    static constexpr uint8_t stopDmaMask = 0xF1;    // an end code with the stop-DMA bit
    static constexpr uint8_t endOfScreenBit = 0x02;
    static constexpr uint8_t attrBlinkBit = 0x02;     // of character attribute codes
    static constexpr uint8_t attrHighlightBit = 0x01;
    static constexpr int charAttrShift = 2;           // bits 5-2 index charAttrTable
    static constexpr int charAttrMask = 0x0F;

    struct FieldAttr {
        bool underline = false;
        bool reverse = false;
        bool blink = false;
        bool highlight = false;
        bool gpa0 = false;
        bool gpa1 = false;
        bool operator==(const FieldAttr&) const = default;
    };

    // Everything the decoding of a row reads besides the cells it writes.
    // Decoded from inputs equal to its last decoding's, a row would get the
    // cells it already holds, so it is left as it is (most rows of most
    // frames).
    struct RowInputs {
        uint8_t codes[rowBufferSize];
        uint8_t fifo[fifoSize];
        FieldAttr fieldAttr;        // at the start of the row
        int columns;
        int linesPerRow;
        int underlineLine;
        int cursorCol;              // -1: no cursor in this row
        bool screenBlank;
        bool dmaStopped;
        bool displayEnabled;
        bool transparentAttrs;
        bool blinkOff;              // as the last decoding's when it read no blinking cell
        bool cursorOn;              // false without a cursor in the row
        bool cursorUnderline;
        bool cursorBlink;
        bool operator==(const RowInputs&) const = default;
    };
    // A row's last decoding: its inputs and the state it left for the next row.
    struct DecodedRow {
        bool valid = false;
        RowInputs inputs;
        FieldAttr fieldAttrAfter;
        bool screenBlankAfter = false;
        bool readsBlink = false;    // a cell's look depended on the blink phase
    };

    struct CharAttr {
        bool blankAbove;
        bool blankBelow;
        bool litAtUnderline;
    };

    void writeCommand(uint8_t value);
    void writeParameter(uint8_t value);
    void writeResetParameter(uint8_t value);
    uint8_t readStatus();
    uint8_t readParameter();

    void startRaster();
    void stopRaster();
    void clearRowState();
    void park();
    void runFrom(uint64_t when);

    // Called by the raster.
    void startFrame();
    void endRow(uint64_t t);
    void rasterFrameEnd() { if (intEnabled) status |= CRT_ST_IR; }

    // One DMA cycle or burst pause; false when the next one must wait for the
    // scheduler (the engine parked or the transfer reached a device).
    bool runCycle();
    bool takeOrdinaryRun(uint64_t othersEnd, bool followsCharged);
    bool registeredBeforeCharged(Emulation* emulation, const IActive* charged);
    void endBurst();
    void roundUpToCharClock();
    void putRowByte(uint8_t b);
    void decodeRow();
    void takeRowInputs(RowInputs& in, bool blinkOff, bool cursorOn) const;
    bool decodeRowCells(bool blinkOff, bool cursorOn);
    void decodeBlankCell(Crt8275Symbol& s) const;
    void decodeCharacter(Crt8275Symbol& s, bool blinkOff) const;
    void decodeFieldAttrCell(Crt8275Symbol& s) const;
    void decodeCharAttr(Crt8275Symbol& s, uint8_t code, bool blinkOff) const;
    void decodeEndCode(Crt8275Symbol& s, uint8_t code, bool& blankRest);
    void decodeCursor(bool cursorOn);
    void loadFieldAttr(uint8_t code);
    int storedColumns() const;

    static const CharAttr charAttrTable[12];

    // Wiring.
    Dma8257* dma = nullptr;            // screen fetches; not owned
    int dmaChannel = 0;
    PlatformCore* core = nullptr;      // hears hrtc / vrtc; not owned
    Crt8275Raster* raster = nullptr;   // owned
    int cpuClockDivider = 1;           // the machine processor's, taken at init
    const IActive* tieAskedFor = nullptr; // the charged processor engineFirst is about
    bool engineFirst = false;          // the engine registered before it

    // Reset parameters.
    int charsPerRow = 1;               // 1-128
    bool spacedRows = false;           // stored only
    int rowsPerFrame = 1;              // 1-64
    int vRetraceRows = 1;              // 1-4
    int linesPerRow = 1;               // 1-16
    int underlineLine = 0;             // 0-15
    bool lineCounterMode = false;
    bool transparentAttrs = false;
    bool cursorBlink = true;
    bool cursorUnderline = false;      // false: reverse block
    int hRetraceChars = 2;             // 2-32

    // Start Display.
    int burstCount = 1;                // DMA cycles per burst: 1, 2, 4, 8
    int burstSpaceChars = 0;           // character clocks between bursts

    // Load Cursor.
    int cursorCol = 0;                 // 0-127
    int cursorRow = 0;                 // 0-63

    bool intEnabled = false;
    uint8_t status = 0;
    uint8_t lastCommand = 0;
    bool displayEnabled = false;
    bool rasterRunning = false;

    // Parameter access.
    int paramMode = 0;                 // 0 Load Cursor's, 1 Reset's
    int paramIndex = 0;
    uint8_t paramReadBack[paramCount] = {};

    // Row fetch.
    uint8_t rowBuffer[rowBufferSize] = {};
    int rowLength = 0;                 // positions fetched, may pass rowBufferSize
    uint8_t attrFifo[fifoSize] = {};
    int fifoIndex = 0;
    bool fifoNext = false;             // the next byte goes to the FIFO
    int crtRow = 0;                    // the screen row being fetched
    int dmaCycle = 0;                  // cycle within the burst
    bool firstOfBurst = false;
    bool burstSpacePending = false;
    bool skipNext = false;             // one more byte to fetch and drop after a stop code
    bool eosSeen = false;
    bool dmaStopped = false;

    // Decoding.
    FieldAttr fieldAttr;
    bool screenBlank = false;
    int frameCounter = 0;
    Crt8275Frame frame;
    DecodedRow decodedRows[Crt8275Frame::maxRows];
    static inline uint64_t lastRowVersion = 0; // of every controller
};
