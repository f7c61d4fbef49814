#pragma once
// The base of every renderer: it owns two pixel buffers, the frame being built
// and the one before it, and hands them to the window as a CrtFrame. The user's
// toggles (alternate rendering, colour mode, visible area) arrive here as
// virtual calls that each renderer overrides as its hardware allows.
//
// A renderer with colour modes names them by words: "colorMode" chooses the
// mode and reads it back by its word, and refuses any other. A renderer that
// names none has no such property.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/EmuObject.h"
#include "devices/CrtFrame.h"

class CrtRenderer : public EmuObject {
public:
    ~CrtRenderer() override;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    std::string getPropertyValue(const std::string& propertyName) override;

    virtual void renderFrame() = 0;
    virtual CrtFrame getFrame();
    virtual void renderUpToNow() {}
    virtual void toggleAltRenderer() {}
    virtual void toggleColorMode() {}
    virtual void toggleVisibleArea() {}
    virtual void setVisibleArea(bool) {}
    // Whether the video hardware produces a picture at all.
    virtual bool isActive() { return true; }

    CrtRenderer* getSecondaryRenderer() const { return secondaryRenderer; }

protected:
    // The frame just finished becomes the previous one; the new frame is drawn
    // into the buffer of the frame before it. The aspect ratios stay: the
    // renderer sets aspectRatio again while it draws. The new frame gets a
    // picture number of its own; a renderer that finds it drew the picture of
    // the frame before calls samePictureAsBefore.
    void swapBuffers();
    void samePictureAsBefore() { pictureNo = prevPictureNo; }

    // The words of the colour modes, in the order of the modes' numbers, and
    // the renderer's present mode by its number.
    template <size_t N>
    void nameColorModes(const char* const (&words)[N])
    {
        colorModeNames = words;
    }
    virtual int colorModeNumber() const { return 0; }
    virtual void chooseColorMode(int number) {}

    CrtRenderer* secondaryRenderer = nullptr; // follows this one's visible area; not owned
    uint32_t* pixels = nullptr;               // frame being built, owned
    int width = 0;
    int height = 0;
    int bufSize = 0;                          // capacity of pixels, in pixels
    double aspectRatio = 1.0;
    uint32_t* prevPixels = nullptr;           // the frame before it, owned
    int prevWidth = 0;
    int prevHeight = 0;
    int prevBufSize = 0;
    double prevAspectRatio = 1.0;
    int frameNo = 0;                          // incremented by every swapBuffers
    uint64_t pictureNo = 0;                   // of the frame in pixels (see CrtFrame)
    uint64_t prevPictureNo = 0;

private:
    std::span<const char* const> colorModeNames; // none: no "colorMode"
    // The last number given, by any renderer: a window shown the frames of
    // another renderer never takes one picture for another.
    static uint64_t picturesNumbered;
};
