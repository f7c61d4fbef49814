#pragma once
// The PK8000's video circuit, following the beam in emulated time. It reads
// one of four 16 KiB memory banks and draws one of four modes line by line:
//
//   mode  picture                                       line (pixel clocks)
//   0     40 x 24 text, 6-pixel characters (240 x 192)  240 active + 80
//   1     32 x 24 text, colours from a table (256 x 192) 256 active + 64
//   2     256 x 192 graphics, a colour byte per 8 pixels 256 active + 64
//   3     background only                               240 active + 80
//
// The pixel clock is 5 MHz, a line 320 clocks (64 us), a frame 308 lines
// (50.73 Hz); the frame interrupt comes at the start of the active part of
// line 263 through the core. Each line is drawn when its active part ends.
//
// Foreground and background colours, blanking and the symbol-generator base
// may change while a line is drawn: the change shows from the raster position
// where the beam was. The renderer keeps what each of them held along the line
// as runs (Pk8000LineHistory), so the pixels before a write keep the old
// colours. A symbol-generator base written late in a line (past its last
// character) takes effect on the next line.
//
// Positions on a line: p = (now - lineStartTime) / pixelTicks counts pixel
// clocks from the end of the previous line's active part; the history keeps
// them shifted by leftOffset. Picture pixel X of the frame takes its colours
// from history position 59 + X (mode 1's blanking marks from 54 + X).
//
// With "visibleArea" the frame is 261 x 288: rows 0-279 are raster lines
// 23-302 with their border, in the background colour the beam drew there;
// without it only the 256 x 192 picture (240 x 192 in mode 0). A change of
// mode or visible area reshapes the frame at the next frame.
//
// The memory-access waits of the processor depend on whether the beam is in
// the active part of a line of modes 0 and 3: the renderer tells cpuWaits.
//
// Properties: "screenMemoryBank" (index 0-3, Ram of at least 16 KiB; other
// indexes are ignored), "visibleArea" (yes/no), "cpuWaits" (Pk8000CpuWaits).
// Read back: "visibleArea", "crtMode".
#include <cstdint>
#include <string>

#include "core/IActive.h"
#include "devices/VisibleAreaRenderer.h"
#include "machines/pk8000/Pk8000LineHistory.h"

class Pk8000CpuWaits;
class Ram;

class Pk8000Renderer : public VisibleAreaRenderer, public IActive {
public:
    static constexpr int64_t pixelClock = 5000000;
    static constexpr int lineClocks = 320;
    static constexpr int wideActiveClocks = 256;   // modes 1 and 2
    static constexpr int narrowActiveClocks = 240; // modes 0 and 3
    static constexpr int wideLeftOffset = 33;
    static constexpr int narrowLeftOffset = 27;
    static constexpr int linesPerFrame = 308;
    static constexpr int retraceLine = 263;
    static constexpr int firstRasterLine = 23;
    static constexpr int rasterRows = 280;
    static constexpr int firstPictureLine = 71;
    static constexpr int pictureRows = 192;
    static constexpr int borderFrameWidth = 261;
    static constexpr int borderFrameHeight = 288;
    static constexpr int bankCount = 4;
    static constexpr int bankSize = 0x4000;
    static constexpr int colorTableSize = 32;
    static constexpr int paletteSize = 16;

    // Marks of mode 1: how a position was drawn.
    enum Mark : uint8_t { MARK_NORMAL = 0, MARK_BLANKED = 1, MARK_COLOR_WRITE = 2 };

    static const uint32_t pk8000Palette[paletteSize];

    Pk8000Renderer();
    ~Pk8000Renderer() override;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    std::string getPropertyValue(const std::string& propertyName) override;

    void renderFrame() override;
    void runStep() override;

    // The registers' side.
    void setMode(int newMode);
    void setColors(int fg, int bg);
    void setBlanking(bool on);
    void setSymGenBase(uint16_t base);
    void setTxtBufBase(uint16_t base) { txtBufBase = base; }
    void setGrBufBase(uint16_t base) { grBufBase = base; }
    void setColBufBase(uint16_t base) { colBufBase = base; }
    void writeMode1Color(int index, uint8_t value);
    uint8_t readMode1Color(int index) const { return mode1Color[index & (colorTableSize - 1)]; }
    void setScreenMemoryBank(int index, Ram* ram);
    void setScreenBank(int bank);

    int getMode() const { return mode; }
    uint32_t getFgColor() const { return fgColor; }
    uint32_t getBgColor() const { return bgColor; }
    bool isNarrowLine() const { return narrowLine; }
    bool getBlanking() const { return blanking; }
    int getScreenBank() const { return screenBank; }
    uint16_t getSymGenBase() const { return symGenBase; }
    uint16_t getTxtBufBase() const { return txtBufBase; }
    uint16_t getGrBufBase() const { return grBufBase; }
    uint16_t getColBufBase() const { return colBufBase; }
    int getLineCounter() const { return lineCounter; }
    bool isInActivePart() const { return inActivePart; }

private:
    struct Colors {
        uint32_t fg;
        uint32_t bg;
        bool operator==(const Colors&) const = default;
    };

    // The history position the beam is at now.
    int historyPos() const;
    void startLine();
    void updateGeometry();
    void renderLine(int line);
    // The picture line y into frame row row, from frame column frameOffsetX on.
    void drawPicture(uint32_t* row, int y);
    void drawTextLine(uint32_t* out, int y);
    void drawColorTextLine(uint32_t* out, int y);
    void drawGraphicsLine(uint32_t* out, int y);
    void drawBorder(uint32_t* row);
    const uint8_t* videoBank() const;

    uint8_t* banks[bankCount] = {};  // buffers of bankRams
    Ram* bankRams[bankCount] = {};   // not owned
    int screenBank = 0;
    int mode = 0;
    bool narrowLine = true;
    uint16_t txtBufBase = 0;
    uint16_t symGenBase = 0;
    uint16_t pendingSymGenBase = 0;  // taken at the next line start
    uint16_t grBufBase = 0;
    uint16_t colBufBase = 0;
    uint32_t fgColor = 0xC0C0C0;
    uint32_t bgColor = 0x000000;
    uint8_t mode1Color[colorTableSize] = {};
    bool blanking = false;
    Pk8000CpuWaits* cpuWaits = nullptr; // not owned

    // The raster.
    uint64_t pixelTicks = 1;
    int lineCounter = 0;
    bool inActivePart = false;        // the next step ends the active part
    uint64_t lineStartTime = 0;       // end of the previous line's active part
    uint64_t activeTicks = 0;
    uint64_t restTicks = 0;
    int leftOffset = narrowLeftOffset;

    // The current line's history.
    Pk8000LineHistory<Colors> colorHistory;
    Pk8000LineHistory<uint8_t> markHistory;

    // The frame being built: its shape is fixed when it begins.
    uint32_t* rasterBuffer = nullptr; // owned, borderFrameWidth x borderFrameHeight
    int frameWidth = 0;
    int frameHeight = 0;
    int frameOffsetX = 0;
    bool frameHasBorder = false;
    double frameAspectRatio = 1.0;
};
