#pragma once
// The Mikro-80 screen: 4 KiB of video RAM at E000, the attribute bytes of the
// 64 × 32 cells first (E000-E7FF), then their character codes (E800-EFFF).
// Bit 7 of a cell's attribute inverts the cell to its left: the monitor sets
// it one cell past the cursor. The alternate rendering takes the whole code
// byte, so codes with bit 7 set have glyphs of their own there.
#include "machines/mikro80/VideoRamTextRenderer.h"

class Mikro80Renderer : public VideoRamTextRenderer {
public:
    static constexpr int videoMemorySize = 0x1000;
    static constexpr int attributeOffset = 0x000;
    static constexpr int characterOffset = 0x800;

    Mikro80Renderer() : VideoRamTextRenderer(videoMemorySize, characterOffset, attributeOffset, 0xFF) {}
};
