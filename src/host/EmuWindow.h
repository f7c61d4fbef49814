#pragma once
// The window of one emulated machine (and, through DebugWindow, of the
// debugger). Once per host frame the machine's core hands it the renderer's
// frame; the window places it by its scale options, corrects the pixel aspect
// ratio, mixes the two fields of interlaced video if asked to, draws and
// presents. It also carries out the host commands that concern the picture.
//
// A frame whose pictures (by their numbers, see CrtFrame) and placement are
// those the window already shows is neither drawn nor presented again, unless
// the window lost what it showed or a screenshot is wanted: a still screen
// costs nothing after its first frame.
#include <cstdint>
#include <string>

#include "core/EmuCommand.h"
#include "core/EmuObject.h"
#include "devices/CrtFrame.h"
#include "host/HostKey.h"
#include "host/PalWindow.h"

class EmuWindow : public EmuObject, public PalWindow {
public:
    enum WindowStyle { WS_AUTOSIZE = 0, WS_FIXED = 1, WS_SIZABLE = 2 };
    enum FrameScale {
        FS_BEST_FIT = 0, FS_1X, FS_2X, FS_3X, FS_4X, FS_5X, FS_2X3, FS_3X5, FS_FIT, FS_FIT_KEEP_AR,
    };
    enum FieldsMixing { FM_NONE = 0, FM_MIX, FM_INTERLACE, FM_SCANLINE };

    EmuWindow();
    ~EmuWindow() override;

    void init() override {}
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    std::string getPropertyValue(const std::string& propertyName) override;

    // Keys and the close button of a window no machine owns (the debugger's).
    virtual void processKey(HostKey key, bool pressed) {}
    virtual void closeRequest() {}
    // The owning machine's object name, empty for none.
    std::string getPlatformObjectName() override;

    void setCaption(const std::string& text);
    std::string getCaption() const { return caption; }
    void setWindowStyle(int style);
    void setFullScreen(bool on);
    void toggleFullScreen() { setFullScreen(!fullscreen); }
    void setDefaultWindowSize(int width, int height);
    void setFrameScale(int scale) { frameScale = scale; }
    void setFieldsMixing(int mixing);
    void setAntialiasing(bool on);
    void setAspectCorrection(bool on) { aspectCorrection = on; }
    void setWideScreen(bool on) { wideScreen = on; }
    void setCustomScreenFormat(bool on) { customScreenFormat = on; }
    void setCustomScreenFormatValue(double value) { customScreenFormatValue = value; }
    void show();
    void hide();

    void drawFrame(const CrtFrame& frame);
    void drawOverlay(const CrtFrame& frame);
    // Presents what the frame drew; nothing when it drew nothing new.
    void endDraw();
    // A client point inside the last frame's rectangle becomes the frame pixel under it.
    bool translateCoords(int& x, int& y) const;
    void handleCommand(EmuCommand command);

    // Where the last frame was placed and the client size it was placed in.
    int getDstX() const { return dstX; }
    int getDstY() const { return dstY; }
    int getDstWidth() const { return dstWidth; }
    int getDstHeight() const { return dstHeight; }
    int getCurWidth() const { return curWidth; }
    int getCurHeight() const { return curHeight; }
    bool isFullScreen() const { return fullscreen; }

private:
    // What a frame draws, as far as another frame can match it.
    enum DrawnKind { DK_NOTHING = 0, DK_NO_PICTURE, DK_PLAIN, DK_MIXED, DK_WOVEN, DK_WOVEN_NONE, DK_SCANLINES };
    struct DrawnPicture {
        int kind = DK_NOTHING;
        uint64_t picture = 0;       // its number; 0 = not known, never matched
        uint64_t secondPicture = 0; // of the previous frame where that is drawn too
        int width = 0;
        int height = 0;
        int dstX = 0, dstY = 0, dstWidth = 0, dstHeight = 0;
        int clientWidth = 0, clientHeight = 0;
        bool smoothing = false;
        bool operator==(const DrawnPicture&) const = default;
        bool matches(const DrawnPicture& other) const;
    };

    DrawnPicture pictureOf(const CrtFrame& frame, bool placed, int clientWidth, int clientHeight) const;
    bool mustDraw(const DrawnPicture& next, const DrawnPicture& drawn) const;
    void drawPending();
    double horizontalFactor(double aspectRatio) const;
    void calcDstRect(int width, int height, double k);
    void placeFixedScale(int width, int height, double k, int scale);
    void placeFitKeepAspect(int width, int height, double k);
    void autosize();
    void drawInterlaced(const CrtFrame& frame);
    void drawScanlines(const CrtFrame& frame);
    bool growMixBuffer(int width, int height);
    void refreshSettings();

    int defaultWidth = 800;
    int defaultHeight = 600;
    int curWidth = 800;
    int curHeight = 600;
    bool antialiasing = false;
    bool fullscreen = false;
    bool aspectCorrection = false;
    bool wideScreen = false;          // with aspect correction: 16:9 instead of 4:3
    bool customScreenFormat = false;  // with aspect correction: customScreenFormatValue instead of 4:3
    double customScreenFormatValue = 5.0 / 3.0;
    std::string caption;
    int frameScale = FS_BEST_FIT;
    int fieldsMixing = FM_NONE;
    int windowStyle = WS_AUTOSIZE;
    int frameWidth = 0;               // size of the last frame placed
    int frameHeight = 0;
    int dstX = 0;                     // where it was placed in the client area
    int dstY = 0;
    int dstWidth = 0;
    int dstHeight = 0;
    uint32_t* mixBuffer = nullptr;    // the double-height image of interlace and scanline modes
    int mixBufferCapacity = 0;        // in pixels; it only grows
    int interlacedWidth = 0;          // size of the frame the interlaced image was built for; 0 = none
    int interlacedHeight = 0;
    uint64_t interlacedPicture = 0;   // the numbers of the two fields woven into it
    uint64_t interlacedSecond = 0;
    CrtFrame pendingFrame;            // the frame of this host frame, drawn or not
    DrawnPicture pending;
    DrawnPicture drawnFrame;          // what the renderer holds (and, once presented, shows)
    DrawnPicture drawnOverlay;
    bool drewThisFrame = false;       // something was drawn since drawFrame
    bool overlayThisFrame = false;
};
