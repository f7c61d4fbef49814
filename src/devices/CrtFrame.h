#pragma once
// The picture a renderer hands to its window once per host frame: the frame
// just finished and the one before it (the window mixes the two for interlace
// and scan-line modes). The pointers point into the renderer's own buffers and
// stay valid until its next renderFrame; the window never frees them.
#include <cstdint>

struct CrtFrame {
    int width = 0;                      // current frame, pixels
    int height = 0;
    const uint32_t* pixels = nullptr;   // row-major 0x00RRGGBB; null = no picture
    double aspectRatio = 1.0;           // width of one pixel divided by its height
    int prevWidth = 0;                  // previous frame
    int prevHeight = 0;
    const uint32_t* prevPixels = nullptr; // null = none
    double prevAspectRatio = 1.0;
    int frameNo = 0;                    // bit 0 tells the two fields of an interlaced pair
    // The pictures' numbers: two frames with the same non-zero number hold
    // the same picture (size, shape and pixels), so a window need not show
    // it again; 0 = not known.
    uint64_t pictureNo = 0;
    uint64_t prevPictureNo = 0;
};
