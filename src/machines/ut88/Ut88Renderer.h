#pragma once
// The UT-88 screen: 2 KiB of video RAM at E800, one byte a cell, 64 × 32.
// Bits 6-0 are the character; bit 7 inverts the cell to its left: the monitor
// sets it in the cell past the cursor. Both renderings use code AND 0x7F.
#include "machines/mikro80/VideoRamTextRenderer.h"

class Ut88Renderer : public VideoRamTextRenderer {
public:
    static constexpr int videoMemorySize = 0x800;

    Ut88Renderer() : VideoRamTextRenderer(videoMemorySize, 0, 0, 0x7F) {}
};
