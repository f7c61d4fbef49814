#pragma once
// What the Specialist's and the Eureka's renderers share: a 384 x 256 bitmap
// stored column by column (the byte of byte-column c and line y at offset
// 256c + y, bit 7 leftmost), drawn once per host frame, either as it stands
// or inside the border a television shows ("visibleArea": 417 x 288, the
// picture at (21, 10), the rest black, in a 4:3 frame).
//
// A buffer is painted again only where what it is drawn from differs from
// what it was painted from: the byte-columns whose video or colour bytes
// changed, or all of it when the mode or the border changed. A still screen
// costs comparisons only, a blinking cursor one column.
//
// Property "visibleArea" ("yes"/"no"); "crtMode" is answered by each renderer.
#include <cstdint>
#include <vector>

#include "devices/VisibleAreaRenderer.h"

class SpecBitmapRenderer : public VisibleAreaRenderer {
public:
    static constexpr int screenWidth = 384;
    static constexpr int screenHeight = 256;
    static constexpr int byteColumns = screenWidth / 8;
    static constexpr int videoBytes = byteColumns * screenHeight; // 0x3000
    static constexpr int borderWidth = 417;
    static constexpr int borderHeight = 288;
    static constexpr int pictureLeft = 21;
    static constexpr int pictureTop = 10;
    static constexpr double screenAspectRatio = 81.0 / 88.0;

    SpecBitmapRenderer();

    void renderFrame() override;


protected:
    // What a picture is drawn from: up to videoBytes bytes of video memory
    // (fewer when the memory is smaller, the rest of the screen dark; none
    // without memory), as many colour bytes or none, and the renderer's mode.
    struct Inputs {
        const uint8_t* video = nullptr;
        const uint8_t* colors = nullptr;
        int size = 0;
        int mode = 0;
    };
    virtual Inputs currentInputs() const = 0;
    // Draws byte-column c (pixels 8c to 8c + 7 of every line) from them; the
    // column's line y starts at top + y * stride.
    virtual void drawColumn(const Inputs& in, uint32_t* top, int stride, int c) = 0;

private:
    // What the picture in a buffer was drawn from.
    struct Drawn {
        bool valid = false;
        bool visibleArea = false;
        int mode = 0;
        int size = 0;
        bool hasColors = false;
        std::vector<uint8_t> video;  // videoBytes
        std::vector<uint8_t> colors; // videoBytes
    };

    // Whether the column's bytes (video and colour) are those kept.
    static bool columnKept(const Drawn& picture, const Inputs& in, int c);
    static void keepColumn(Drawn& picture, const Inputs& in, int c);
    void paintBorder();
    // Whether the frame just drawn is the one before it: drawn the same way
    // from the same bytes.
    bool showsPreviousPicture() const;

    Drawn drawn;     // the current buffer's picture
    Drawn prevDrawn; // the previous buffer's
};
