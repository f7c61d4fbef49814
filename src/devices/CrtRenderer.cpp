/*
 * Carries a renderer's two pixel buffers from frame to frame and answers its properties. A derived
 * renderer calls swapBuffers and draws into pixels; getFrame then lends both buffers to the window
 * by pointer. Each swap takes its picture number from a counter shared by all renderers.
 */
#include "devices/CrtRenderer.h"

#include <algorithm>
#include <utility>

#include "core/PropertyParsers.h"

uint64_t CrtRenderer::picturesNumbered = 0;

CrtRenderer::~CrtRenderer()
{
    delete[] pixels;
    delete[] prevPixels;
}

bool CrtRenderer::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "secondaryRenderer") {
        return borrowObject(values[0], secondaryRenderer);
    }
    if (propertyName == "colorMode" && !colorModeNames.empty()) {
        const auto word = std::find(colorModeNames.begin(), colorModeNames.end(), values[0].asString());
        if (word == colorModeNames.end())
            return false;
        chooseColorMode(static_cast<int>(word - colorModeNames.begin()));
        return true;
    }
    return false;
}

std::string CrtRenderer::getPropertyValue(const std::string& propertyName)
{
    if (propertyName == "colorMode" && !colorModeNames.empty())
        return colorModeNames[static_cast<size_t>(colorModeNumber())];
    return EmuObject::getPropertyValue(propertyName);
}

CrtFrame CrtRenderer::getFrame()
{
    CrtFrame frame;
    // An inactive renderer answers a default frame, whose null pixels mean no picture.
    if (!isActive())
        return frame;
    frame.width = width;
    frame.height = height;
    frame.pixels = pixels;
    frame.aspectRatio = aspectRatio;
    frame.prevWidth = prevWidth;
    frame.prevHeight = prevHeight;
    frame.prevPixels = prevPixels;
    frame.prevAspectRatio = prevAspectRatio;
    frame.frameNo = frameNo;
    frame.pictureNo = pictureNo;
    frame.prevPictureNo = prevPictureNo;
    return frame;
}

void CrtRenderer::swapBuffers()
{
    std::swap(pixels, prevPixels);
    std::swap(width, prevWidth);
    std::swap(height, prevHeight);
    // The capacity must travel with its buffer, or a renderer would judge one buffer's room by the
    // other's size.
    std::swap(bufSize, prevBufSize);
    ++frameNo;
    prevPictureNo = pictureNo;
    // Incremented before use, so the first number is 1 and 0 stays free for "not known".
    pictureNo = ++picturesNumbered;
}
