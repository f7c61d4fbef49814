#pragma once
// The Lvov screen: 256 x 256 pixels of two bits each from the 16 KiB video
// RAM, 64 bytes a line. A byte holds four pixels: pixel k (0 leftmost) takes
// bit 7-k as the high bit of its code and bit 3-k as the low bit. The four
// codes become colours through the palette register (port B bits 6-0 of the
// system 8255), each bit of it inverting or switching one gun of one code:
//
//   code   R              G              B
//   0      !(p3 ^ p4)     p5             !(p2 ^ p6)
//   1      !(p0 ^ p4)     p5             !p6
//   2      p4             !p5            p6
//   3      !p4            !(p1 ^ p5)     p6
//
// The picture is drawn from memory once per host frame; of a frame buffer
// drawn the same way before, only the bytes that changed since are drawn
// again. With the visible area the frame is a 261 x 288 television picture
// with the screen from line 25 down and a black border.
//
// Properties (offered to EmuObject first): "screenMemory" (a Ram),
// "visibleArea" ("yes"/"no"). Read back: "visibleArea", "crtMode".
#include <cstdint>
#include <memory>

#include "devices/VisibleAreaRenderer.h"

class LvovRenderer : public VisibleAreaRenderer {
public:
    static constexpr int screenWidth = 256;
    static constexpr int screenHeight = 256;
    static constexpr int bytesPerLine = screenWidth / 4;
    static constexpr int screenBytes = bytesPerLine * screenHeight;
    static constexpr int visibleWidth = 261;
    static constexpr int visibleHeight = 288;
    static constexpr int visibleTop = 25;
    static constexpr int visibleLeft = 0;

    // Indexed by R * 4 + G * 2 + B.
    static constexpr uint32_t lvovPalette[8] = {
        0x000000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
    };

    LvovRenderer();

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    std::string getPropertyValue(const std::string& propertyName) override;

    void renderFrame() override;

    void setPaletteReg(uint8_t value) { paletteReg = value & 0x7F; }
    uint8_t getPaletteReg() const { return paletteReg; }

    // The colour of a pixel code under a palette register value.
    static uint32_t colourOf(int code, uint8_t palette);

private:
    // How a frame buffer was last drawn: the memory and registers it was
    // drawn from and a copy of the bytes it shows.
    struct DrawnState {
        const uint8_t* screenMemory;
        uint8_t paletteReg;
        bool visibleArea;
        bool operator==(const DrawnState&) const = default;
    };
    struct Drawn {
        bool valid = false;
        DrawnState state{};
        uint8_t screen[screenBytes];
    };

    void drawScreen(uint32_t* origin, int stride, bool whole);
    // Whether the frame just drawn is the one before it: drawn the same way
    // from the same bytes.
    bool showsPreviousPicture() const;

    const uint8_t* screenMemory = nullptr; // the video Ram's buffer, not owned
    uint8_t paletteReg = 0;
    // One record for each of the two frame buffers, swapped with them.
    std::unique_ptr<Drawn> drawnBuffers[2] = {std::make_unique<Drawn>(), std::make_unique<Drawn>()};
    Drawn* drawn = drawnBuffers[0].get();
    Drawn* prevDrawn = drawnBuffers[1].get();
};
