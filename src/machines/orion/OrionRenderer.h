#pragma once
// The Orion's bitmap screen: 384 x 256 pixels, 48 columns of 256 bytes, the
// byte for column c and line y at base + c * 256 + y with bit 7 the leftmost
// pixel. A second plane of the same layout (another RAM page) holds the
// colour bytes. The mode register picks one of four modes:
//
//   mode  value written  picture
//   0     0, 1           two colours; bit 0 picks the palette
//   1     2, 3           blank
//   2     4, 5           four colours: screen bit and colour bit make the
//                        index; bit 0 picks the palette
//   3     6, 7           sixteen colours: one colour byte for 8 pixels, the
//                        high nibble for clear bits, the low for set bits
//
// The screen register shows one of four bases: C000, 8000, 4000 or 0000.
// "mono" draws every mode in grey levels. With the visible area the picture
// sits in a black border as a television shows the raster.
//
// Properties (offered to VisibleAreaRenderer first):
//   "screenMemory", "colorMemory"  Ram names; each must hold the highest base
//                                  + 0x3000 bytes (the renderer reads that far)
//   "colorMode"                    "color" or "mono"
//   "visibleArea"                  "yes" or "no"
// Read back: "colorMode", "visibleArea" and "crtMode" (the mode as text).
#include <cstdint>
#include <memory>

#include "devices/VisibleAreaRenderer.h"

class Ram;

class OrionRenderer : public VisibleAreaRenderer {
public:
    enum Mode { MODE_2_COLOR = 0, MODE_BLANK = 1, MODE_4_COLOR = 2, MODE_16_COLOR = 3 };

    static constexpr int pictureWidth = 384;
    static constexpr int pictureHeight = 256;
    static constexpr int columns = pictureWidth / 8;
    static constexpr int planeBytes = columns * 256; // 0x3000
    static constexpr int highestBase = 0xC000;
    // The smallest buffer the renderer may read: any base can be selected.
    static constexpr int minMemorySize = highestBase + planeBytes;
    static constexpr int visibleWidth = 521;
    static constexpr int visibleHeight = 288;
    static constexpr int visibleLeft = 76;
    static constexpr int visibleTop = 5;

    OrionRenderer();

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    std::string getPropertyValue(const std::string& propertyName) override;

    void renderFrame() override;
    void toggleColorMode() override { colorMode = !colorMode; }

    // A Ram too small for every base is not taken: false.
    bool setScreenMemory(Ram* ram);
    bool setColorMemory(Ram* ram);
    // The screen starts on a 16 KiB boundary: the bits below are not wired.
    void setScreenBase(uint16_t base) { screenBase = static_cast<uint16_t>(base & highestBase); }
    // The mode register as written: bit 0 palette, the bits above the mode.
    void setModeRegister(int value);

    uint16_t getScreenBase() const { return screenBase; }
    int getMode() const { return mode; }
    int getPaletteSelect() const { return paletteSelect; }

protected:
    int colorModeNumber() const override { return colorMode ? 1 : 0; }
    void chooseColorMode(int number) override { colorMode = number == 1; }

private:
    // How a frame buffer was last drawn: the registers and memories it was
    // drawn from and a copy of the bytes it shows.
    struct DrawnState {
        const uint8_t* screenMemory;
        const uint8_t* colorMemory;
        uint16_t screenBase;
        int mode;
        int paletteSelect;
        bool colorMode;
        bool visibleArea;
        bool operator==(const DrawnState&) const = default;
    };
    struct Drawn {
        bool valid = false;
        DrawnState state{};
        uint8_t screen[planeBytes];
        uint8_t color[planeBytes];
    };

    // Draws the byte columns that differ from what the buffer shows.
    void drawChangedColumns(int top, int left, bool whole);
    // Whether the frame just drawn is the one before it: drawn the same way
    // from the same bytes.
    bool showsPreviousPicture() const;
    static bool bigEnough(const Ram* ram);
    DrawnState currentState() const;
    // The two colours of clear and set screen bits in the modes that have two.
    void twoColors(uint32_t& clear, uint32_t& set) const;
    void drawTwoColorColumn(uint32_t* out, uint8_t screen, uint32_t clear, uint32_t set) const;
    void drawFourColorColumn(uint32_t* out, uint8_t screen, uint8_t color) const;
    void drawSixteenColorColumn(uint32_t* out, uint8_t screen, uint8_t color) const;
    void drawColumn(uint32_t* out, uint8_t screen, uint8_t color, uint32_t clear, uint32_t set) const;

    const uint8_t* screenMemory = nullptr; // the Ram's buffer, not owned
    const uint8_t* colorMemory = nullptr;  // the Ram's buffer, not owned
    uint16_t screenBase = highestBase;
    int mode = MODE_2_COLOR;
    int paletteSelect = 0;
    bool colorMode = true;
    // One record for each of the two frame buffers, swapped with them.
    std::unique_ptr<Drawn> drawnBuffers[2] = {std::make_unique<Drawn>(), std::make_unique<Drawn>()};
    Drawn* drawn = drawnBuffers[0].get();
    Drawn* prevDrawn = drawnBuffers[1].get();
};
