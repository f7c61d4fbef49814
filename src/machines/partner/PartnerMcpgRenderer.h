#pragma once
// The overlay of the Partner's colour graphics module (MCPG): the same 8275
// screen drawn in 4-pixel cells from the module's own RAM, 3 bits a pixel, to
// be laid over the text screen with the alpha of each pixel.
//
// The RAM holds two planes of 2 KiB: a cell's scan line is byte
// (reverse ? 1024 : 0) + 8 * code + line of each plane, its pixels, left to
// right, bits 5-3 and 2-0 of the first plane's byte, then the same of the
// second's. A pixel's index picks its colour, each clear bit lighting a gun:
//
//   bit 0 clear  red     bit 1 clear  green     bit 2 clear  blue
//
// so index 0 is white and 6 red; index 7 (no gun) and every pixel of a
// blanked, unlit line take the cell's attribute colour (gpa0 red, gpa1 green,
// highlight blue, over opaque black). A cell with gpa0 and gpa1 and no
// highlight is transparent: the text shows through.
//
// The module has no alternate font: the alternate rendering gives no
// overlay, and the text screen shows alone.
//
// Property: "ram" (a Ram of at least 4096 bytes), besides the renderer's.
#include "devices/Crt8275Renderer.h"

class PartnerMcpgRenderer : public Crt8275Renderer {
public:
    static constexpr int planeSize = 2048;
    static constexpr int minRamSize = 2 * planeSize;
    static constexpr int reverseHalf = 1024;

    PartnerMcpgRenderer();

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    void renderAltFrame() override;

protected:
    uint32_t fgColorFor(bool gpa0, bool gpa1, bool highlight) override;
    uint32_t bgColorFor(bool gpa0, bool gpa1, bool highlight) override;
    void customDrawLine(uint32_t* linePixels, int chr, int fontLine, bool lit, bool blank, bool reverse, bool gpa0,
                        bool gpa1, bool highlight) override;

private:
    const uint8_t* ram = nullptr; // the module's RAM, the buffer of a Ram; not owned
};
