/*
 * Redraws just the stale byte-columns of a double-buffered picture. renderFrame swaps the buffers
 * and their Drawn records, chooses the frame's size, asks the derived class for its Inputs and has
 * it draw each column whose bytes differ from those recorded. The record is then brought up to
 * date, and a frame equal to the one before is reported through samePictureAsBefore.
 */
#include "machines/spec/SpecBitmapRenderer.h"

#include <algorithm>
#include <cstring>
#include <utility>


SpecBitmapRenderer::SpecBitmapRenderer()
{
    // Both buffers hold the largest frame from the start, so no frame ever
    // allocates.
    constexpr int largest = borderWidth * borderHeight;
    pixels = new uint32_t[largest]();
    prevPixels = new uint32_t[largest]();
    bufSize = prevBufSize = largest;
    width = prevWidth = screenWidth;
    height = prevHeight = screenHeight;
    aspectRatio = prevAspectRatio = screenAspectRatio;
    for (Drawn* picture : {&drawn, &prevDrawn}) {
        picture->video.resize(videoBytes);
        picture->colors.resize(videoBytes);
    }
}

bool SpecBitmapRenderer::columnKept(const Drawn& picture, const Inputs& in, int c)
{
    const int first = c * screenHeight;
    // With 300 bytes of memory, column 0 has 256, column 1 has 44, and column 2 has 300 - 512,
    // clamped to 0.
    const int count = std::clamp(in.size - first, 0, screenHeight);
    // A column beyond the memory is dark already, since a change of size repaints the whole
    // picture.
    if (count == 0)
        return true;
    if (in.video && std::memcmp(picture.video.data() + first, in.video + first, static_cast<size_t>(count)) != 0)
        return false;
    return !in.colors || std::memcmp(picture.colors.data() + first, in.colors + first, static_cast<size_t>(count)) == 0;
}

void SpecBitmapRenderer::keepColumn(Drawn& picture, const Inputs& in, int c)
{
    const int first = c * screenHeight;
    const int count = std::clamp(in.size - first, 0, screenHeight);
    if (in.video)
        std::memcpy(picture.video.data() + first, in.video + first, static_cast<size_t>(count));
    if (in.colors)
        std::memcpy(picture.colors.data() + first, in.colors + first, static_cast<size_t>(count));
}

void SpecBitmapRenderer::paintBorder()
{
    constexpr int pictureRight = pictureLeft + screenWidth;
    constexpr int pictureBottom = pictureTop + screenHeight;
    std::fill(pixels, pixels + pictureTop * width, 0u);
    for (int y = pictureTop; y < pictureBottom; ++y) {
        uint32_t* line = pixels + y * width;
        std::fill(line, line + pictureLeft, 0u);
        std::fill(line + pictureRight, line + width, 0u);
    }
    std::fill(pixels + pictureBottom * width, pixels + height * width, 0u);
}

void SpecBitmapRenderer::renderFrame()
{
    swapBuffers();
    // The records move with the buffers: drawn now describes the pixels about to be reused, from
    // two frames back, so a changed byte is redrawn in both buffers in turn.
    std::swap(drawn, prevDrawn);
    if (visibleArea) {
        width = borderWidth;
        height = borderHeight;
        aspectRatio = borderHeight * 4.0 / 3.0 / borderWidth;
    } else {
        width = screenWidth;
        height = screenHeight;
        aspectRatio = screenAspectRatio;
    }
    const Inputs in = currentInputs();
    // columnKept looks at bytes alone and passes absent colours, so whatever else alters the
    // picture must force a full repaint here, as does a buffer's first use.
    const bool whole = !drawn.valid || drawn.visibleArea != visibleArea || drawn.mode != in.mode ||
                       drawn.size != in.size || drawn.hasColors != (in.colors != nullptr);
    uint32_t* picture = pixels;
    if (visibleArea) {
        // The picture starts 10 * 417 + 21 = 4191 pixels into the bordered frame.
        picture += pictureTop * width + pictureLeft;
        if (whole)
            paintBorder();
    }
    for (int c = 0; c < byteColumns; ++c)
        if (whole || !columnKept(drawn, in, c)) {
            drawColumn(in, picture + c * 8, width, c);
            keepColumn(drawn, in, c);
        }
    drawn.valid = true;
    drawn.visibleArea = visibleArea;
    drawn.mode = in.mode;
    drawn.size = in.size;
    drawn.hasColors = in.colors != nullptr;
    if (showsPreviousPicture())
        samePictureAsBefore();
}

bool SpecBitmapRenderer::showsPreviousPicture() const
{
    return prevDrawn.valid && prevDrawn.visibleArea == drawn.visibleArea && prevDrawn.mode == drawn.mode &&
           prevDrawn.size == drawn.size && prevDrawn.hasColors == drawn.hasColors &&
           prevDrawn.video == drawn.video && prevDrawn.colors == drawn.colors;
}
