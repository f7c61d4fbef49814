/*
 * Places, draws and presents the picture of one window, doing the work again only when the result
 * would differ. Each host frame runs drawFrame, then drawOverlay if there is an overlay, then
 * endDraw, in that order. drawFrame computes the target rectangle and describes the result in a
 * DrawnPicture; if that matches the record of the last drawing, nothing is drawn. The later two
 * calls can still ask for the skipped drawing through drawPending, which works from the frame kept
 * by drawFrame. Properties and host commands change the scale, style and shape fields, which the
 * next frame's placement reads.
 */
#include "host/EmuWindow.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <locale>
#include <sstream>

#include "core/Emulation.h"
#include "core/Platform.h"
#include "core/PropertyParsers.h"
#include "host/Pal.h"

namespace {

// Fills the whole window when a frame has no picture that can be placed.
constexpr uint32_t noFrameColour = 0x303050;
// Fills the window before a picture is drawn, so it shows in the margins around it.
constexpr uint32_t backgroundColour = 0x282828;
// A quarter of the brightness for the dark line of the scan-line image: each
// colour component shifted right by two, the top byte kept as it is.
constexpr uint32_t quarterColourMask = 0x003F3F3F;
constexpr uint32_t topByteMask = 0xFF000000;
// The shape aspect correction gives the picture by default (4:3); wide screen
// widens it by a further 4/3 to 16:9.
constexpr double standardShape = 0.75;

// The position of each word is its WindowStyle value: parsing yields the index and wordOf turns it
// back, so the order must follow the enum.
const char* const windowStyleWords[] = {"autosize", "fixed", "sizable"};
// Same order as FrameScale, from FS_BEST_FIT at 0 to FS_FIT_KEEP_AR at 9.
const char* const frameScaleWords[] = {"bestFit", "1x", "2x", "3x", "4x", "5x", "2x3", "3x5", "fit", "fitKeepAR"};
// Same order as FieldsMixing.
const char* const fieldsMixingWords[] = {"none", "mix", "interlace", "scanline"};
// No enum stands behind these: the switch in setProperty handles the positions 0, 1 and 2
// directly.
const char* const wideScreenWords[] = {"no", "yes", "custom"};

// N is deduced from the table, so the bounds check follows when words are added. An index outside
// the table, possible since the setters take any int, gives an empty string.
template <size_t N>
std::string wordOf(int index, const char* const (&words)[N])
{
    return index >= 0 && index < static_cast<int>(N) ? words[index] : "";
}

// Relies on the fixed scales lying next to each other in FrameScale, from FS_1X to FS_3X5.
bool isFixedScale(int scale)
{
    return scale >= EmuWindow::FS_1X && scale <= EmuWindow::FS_3X5;
}

// Window sizes: positive, and no larger than a host display or texture can be.
constexpr int maxWindowSize = 16384;
// The shape of the picture, width / height: anything a screen can show.
constexpr double minScreenFormat = 0.1;
constexpr double maxScreenFormat = 10.0;

bool parseSize(const PropertyValue& value, int& out)
{
    return parseIntInRange(value, 1, maxWindowSize, out);
}

} // namespace

// The window starts hidden and stays so until show(). windowStyle keeps its initial WS_AUTOSIZE,
// which setWindowStyle also maps to STYLE_FIXED, so the two agree from the start. Without an
// emulation object vsync is off.
EmuWindow::EmuWindow()
{
    params.style = STYLE_FIXED;
    params.visible = false;
    params.width = defaultWidth;
    params.height = defaultHeight;
    params.title.clear();
    params.smoothing = false;
    params.vsync = theEmulation ? theEmulation->getVsync() : false;
    windowKind = KIND_MACHINE;
    applyParams();
}

EmuWindow::~EmuWindow()
{
    delete[] mixBuffer;
}

std::string EmuWindow::getPlatformObjectName()
{
    return platform ? platform->getName() : std::string();
}

// --- Properties -------------------------------------------------------------

bool EmuWindow::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    // The base class is asked first, so a name it accepts never reaches the comparisons below.
    if (EmuObject::setProperty(propertyName, values))
        return true;
    const PropertyValue& value = values[0];
    if (propertyName == "caption") {
        setCaption(value.asString());
        return true;
    }
    if (propertyName == "windowStyle") {
        int style = parseEnum(value, windowStyleWords);
        if (style < 0)
            return false;
        setWindowStyle(style);
        return true;
    }
    if (propertyName == "frameScale") {
        int scale = parseEnum(value, frameScaleWords);
        if (scale < 0)
            return false;
        setFrameScale(scale);
        return true;
    }
    if (propertyName == "fieldsMixing") {
        int mixing = parseEnum(value, fieldsMixingWords);
        if (mixing < 0)
            return false;
        setFieldsMixing(mixing);
        return true;
    }
    if (propertyName == "defaultWindowSize") {
        int width = 0, height = 0;
        // Both numbers are parsed before either is applied: a bad height leaves the width alone
        // too.
        if (!parseSize(values[0], width) || !parseSize(values[1], height))
            return false;
        setDefaultWindowSize(width, height);
        return true;
    }
    if (propertyName == "defaultWindowWidth") {
        int width = 0;
        if (!parseSize(value, width))
            return false;
        setDefaultWindowSize(width, defaultHeight);
        return true;
    }
    if (propertyName == "defaultWindowHeight") {
        int height = 0;
        if (!parseSize(value, height))
            return false;
        setDefaultWindowSize(defaultWidth, height);
        return true;
    }
    if (propertyName == "antialiasing") {
        bool on = false;
        if (!parseYesNo(value, on))
            return false;
        setAntialiasing(on);
        return true;
    }
    if (propertyName == "fullscreen") {
        bool on = false;
        if (!parseYesNo(value, on))
            return false;
        setFullScreen(on);
        return true;
    }
    // Goes straight into the field without applyParams, because it changes the picture's rectangle
    // and not the window; the next drawFrame picks it up.
    if (propertyName == "aspectCorrection")
        return parseYesNo(value, aspectCorrection);
    if (propertyName == "wideScreen") {
        switch (parseEnum(value, wideScreenWords)) {
        case 0:
            customScreenFormat = false;
            wideScreen = false;
            return true;
        case 1:
            customScreenFormat = false;
            wideScreen = true;
            return true;
        case 2:
            // wideScreen keeps its value here, as horizontalFactor looks at the custom format
            // first.
            customScreenFormat = true;
            return true;
        default:
            return false;
        }
    }
    // Sets the ratio alone. The field of the same name, which makes the ratio count, is switched
    // by wideScreen = custom.
    if (propertyName == "customScreenFormat") {
        return parseFloatInRange(value, minScreenFormat, maxScreenFormat, customScreenFormatValue);
    }
    return false;
}

std::string EmuWindow::getPropertyValue(const std::string& propertyName)
{
    // An empty answer from the base class is taken to mean that it does not know the property. A
    // name unknown here as well ends in an empty string.
    std::string value = EmuObject::getPropertyValue(propertyName);
    if (!value.empty())
        return value;
    if (propertyName == "caption")
        return caption;
    if (propertyName == "windowStyle")
        return wordOf(windowStyle, windowStyleWords);
    if (propertyName == "frameScale")
        return wordOf(frameScale, frameScaleWords);
    if (propertyName == "fieldsMixing")
        return wordOf(fieldsMixing, fieldsMixingWords);
    if (propertyName == "antialiasing")
        return yesNo(antialiasing);
    if (propertyName == "aspectCorrection")
        return yesNo(aspectCorrection);
    if (propertyName == "wideScreen")
        return customScreenFormat ? "custom" : yesNo(wideScreen);
    if (propertyName == "defaultWindowWidth")
        return std::to_string(defaultWidth);
    if (propertyName == "defaultWindowHeight")
        return std::to_string(defaultHeight);
    if (propertyName == "customScreenFormat") {
        std::ostringstream text;
        // The classic locale keeps the decimal point a point whatever the global locale is; with
        // four significant digits the default 5/3 reads 1.667.
        text.imbue(std::locale::classic());
        text.precision(4);
        text << customScreenFormatValue;
        return text.str();
    }
    return std::string();
}

// --- Window state -----------------------------------------------------------

void EmuWindow::setCaption(const std::string& text)
{
    caption = text;
    params.title = "Kadmi " + palVersionText() + ": " + text;
    applyParams();
}

// Also leaves full screen, which setFullScreen(false) depends on. Only the fixed style goes back
// to the default size: a sizable window keeps the size already in params, and an autosize one gets
// its size from autosize() once a frame has been placed.
void EmuWindow::setWindowStyle(int style)
{
    fullscreen = false;
    switch (style) {
    case WS_FIXED:
        params.style = STYLE_FIXED;
        params.width = defaultWidth;
        params.height = defaultHeight;
        break;
    case WS_SIZABLE:
        params.style = STYLE_SIZABLE;
        break;
    default:
        params.style = STYLE_FIXED;
        break;
    }
    applyParams();
    windowStyle = style;
}

// windowStyle is left untouched while full screen is on, so that switching it off can restore the
// style from before.
void EmuWindow::setFullScreen(bool on)
{
    if (!on) {
        setWindowStyle(windowStyle);
        return;
    }
    params.style = STYLE_FULLSCREEN;
    applyParams();
    fullscreen = true;
}

// The defaults are remembered in every case and used when the fixed style is set later. Whether
// the window is resized now depends on the frameScale at the time of the call: at 2x, for
// instance, 640 by 480 is merely stored.
void EmuWindow::setDefaultWindowSize(int width, int height)
{
    defaultWidth = width;
    defaultHeight = height;
    // With a fixed scale the window's size comes from the frame instead.
    if (frameScale == FS_BEST_FIT || frameScale == FS_FIT || frameScale == FS_FIT_KEEP_AR) {
        params.width = width;
        params.height = height;
        applyParams();
        curWidth = width;
        curHeight = height;
    }
}

void EmuWindow::setFieldsMixing(int mixing)
{
    fieldsMixing = mixing;
    // An interlaced image built before the switch belongs to another picture.
    interlacedWidth = 0;
    // With these at 0 no frame size matches, so an even frame shows just the background until the
    // next odd one weaves a new image.
    interlacedHeight = 0;
}

// The smoothing flag is part of DrawnPicture, so a change makes the next frame draw again even
// over a still picture. In full screen the setting also chooses the placement, see calcDstRect.
void EmuWindow::setAntialiasing(bool on)
{
    antialiasing = on;
    params.smoothing = on;
    applyParams();
}

void EmuWindow::show()
{
    params.visible = true;
    applyParams();
}

void EmuWindow::hide()
{
    params.visible = false;
    applyParams();
}

// --- Placement --------------------------------------------------------------

double EmuWindow::horizontalFactor(double aspectRatio) const
{
    // Without correction one frame pixel is as wide as it is high, whatever ratio the frame
    // reports.
    if (!aspectCorrection)
        return 1.0;
    // The format is measured against 4:3: a value of 4/3 cancels standardShape and leaves
    // aspectRatio as it is, while the default 5/3 widens the picture by 0.75 * 5/3 = 1.25.
    if (customScreenFormat)
        return aspectRatio * standardShape * customScreenFormatValue;
    if (wideScreen)
        return aspectRatio / standardShape;
    return aspectRatio;
}

// Sets the rectangle that drawing and translateCoords use. k is the horizontal stretch from
// horizontalFactor. Width, height and k must be positive, as they are divided by below; drawFrame
// checks that before calling.
void EmuWindow::calcDstRect(int width, int height, double k)
{
    frameWidth = width;
    frameHeight = height;
    // Asked anew for every placed frame, since the client size can change between frames.
    getSize(curWidth, curHeight);
    int mode = frameScale;
    // Full screen overrides the scale in a local variable, so frameScale is still there when the
    // window returns.
    if (fullscreen)
        mode = antialiasing ? FS_FIT_KEEP_AR : FS_BEST_FIT;

    if (isFixedScale(mode)) {
        placeFixedScale(width, height, k, mode);
    } else if (mode == FS_FIT) {
        dstX = 0;
        dstY = 0;
        dstWidth = curWidth;
        dstHeight = curHeight;
    } else if (mode == FS_FIT_KEEP_AR) {
        placeFitKeepAspect(width, height, k);
    } else {
        // The smaller of the whole scales for the two directions. A 320x240 frame with k = 1 in an
        // 800x600 window gives 800 / 320.5 = 2 across and 600 / 240 = 2 down, so it is drawn
        // 640x480 at (80, 60).
        int m = std::min(static_cast<int>(curWidth / (k * width + 0.5)), curHeight / height);
        if (m <= 0) {
            // Too small for a scale of 1: the picture is stretched over the window.
            dstX = 0;
            dstY = 0;
            dstWidth = curWidth;
            dstHeight = curHeight;
            return;
        }
        dstHeight = height * m;
        dstWidth = static_cast<int>(k * width * m + 0.5);
        dstX = static_cast<int>(curWidth - k * width * m + 0.5) / 2;
        dstY = (curHeight - height * m) / 2;
    }
}

// For 2x3 and 3x5 the first number is the vertical scale. Uncorrected, the second one widens the
// picture: 256x192 at 2x3 becomes 768x384 with k = 1. With aspect correction k does the widening,
// so both directions use the first number.
void EmuWindow::placeFixedScale(int width, int height, double k, int scale)
{
    if (scale == FS_2X3) {
        dstWidth = static_cast<int>(k * width * (aspectCorrection ? 2 : 3) + 0.5);
        dstHeight = 2 * height;
    } else if (scale == FS_3X5) {
        dstWidth = static_cast<int>(k * width * (aspectCorrection ? 3 : 5) + 0.5);
        dstHeight = 3 * height;
    } else {
        // FS_1X gives 1 and FS_5X gives 5, as the enum values are consecutive.
        int n = scale - FS_1X + 1;
        dstWidth = static_cast<int>(k * width * n + 0.5);
        dstHeight = height * n;
    }
    // Negative when the window is smaller than the picture: its centre shows.
    dstX = (curWidth - dstWidth) / 2;
    dstY = (curHeight - dstHeight) / 2;
}

void EmuWindow::placeFitKeepAspect(int width, int height, double k)
{
    // The width the picture would have at full window height. For 320x200 with k = 1 in 800x600
    // that is 960, too wide, so the width becomes 800, the height 200 * 800 / 320 = 500 and the
    // top margin 50. The 64-bit products keep large sizes from overflowing.
    int v = static_cast<int>(static_cast<double>(int64_t(curHeight) * width) * k / height + 0.5);
    if (v <= curWidth) {
        dstWidth = v;
        dstHeight = curHeight;
        dstX = (curWidth - v) / 2;
        dstY = 0;
    } else {
        dstWidth = curWidth;
        dstHeight = static_cast<int>(static_cast<double>(int64_t(height) * curWidth) / k / width + 0.5);
        dstX = 0;
        dstY = (curHeight - dstHeight) / 2;
    }
}

// An autosize window takes the size of the picture at a fixed scale. The
// frame that caused it is still drawn in the old size; the next one fits.
void EmuWindow::autosize()
{
    if (windowStyle != WS_AUTOSIZE || fullscreen || !isFixedScale(frameScale))
        return;
    // Stops once the window has the picture's size, so that applyParams is not called on every
    // frame.
    if (dstWidth <= 0 || dstHeight <= 0 || (dstWidth == curWidth && dstHeight == curHeight))
        return;
    // The rectangle still holds the offsets for the old size. The next calcDstRect moves it, which
    // makes the frame differ from the drawn one and so be drawn again even if its picture is the
    // same.
    curWidth = dstWidth;
    curHeight = dstHeight;
    params.width = dstWidth;
    params.height = dstHeight;
    applyParams();
}

// The right and bottom edges are outside, and an empty rectangle contains no point, so the
// divisions never meet a zero. With dstX 80, dstWidth 640 and frameWidth 320, x = 400 becomes 320
// * 320 / 640 = 160. On false x and y are unchanged.
bool EmuWindow::translateCoords(int& x, int& y) const
{
    if (x < dstX || x >= dstX + dstWidth || y < dstY || y >= dstY + dstHeight)
        return false;
    x = static_cast<int>(int64_t(frameWidth) * (x - dstX) / dstWidth);
    y = static_cast<int>(int64_t(y - dstY) * frameHeight / dstHeight);
    return true;
}

// --- Drawing ----------------------------------------------------------------

bool EmuWindow::DrawnPicture::matches(const DrawnPicture& other) const
{
    // A picture of unknown number is new every time.
    const bool numbered = kind == DK_NO_PICTURE || kind == DK_WOVEN_NONE ||
                          (picture != 0 && (secondPicture != 0 || (kind != DK_MIXED && kind != DK_WOVEN)));
    // A default record has kind DK_NOTHING and matches nothing, which forces the first drawing.
    // The comparison covers the kind and both numbers, so checking this side for unknown numbers
    // is enough.
    return kind != DK_NOTHING && numbered && *this == other;
}

// What drawing the frame now would put in the window; placed: the frame has a
// picture and the rectangle is its own.
EmuWindow::DrawnPicture EmuWindow::pictureOf(const CrtFrame& frame, bool placed, int clientWidth,
                                             int clientHeight) const
{
    DrawnPicture drawn;
    drawn.clientWidth = clientWidth;
    drawn.clientHeight = clientHeight;
    drawn.smoothing = params.smoothing;
    if (!placed) {
        // Placement and numbers stay at their defaults, so an empty window is drawn again just for
        // a new client size or smoothing, not for each frame without a picture.
        drawn.kind = DK_NO_PICTURE;
        return drawn;
    }
    drawn.width = frame.width;
    drawn.height = frame.height;
    drawn.dstX = dstX;
    drawn.dstY = dstY;
    drawn.dstWidth = dstWidth;
    drawn.dstHeight = dstHeight;
    drawn.picture = frame.pictureNo;
    // Mixing and weaving go line by line through both pictures, so the previous one must have the
    // same size. Otherwise mixing falls back to the plain picture and interlace to scan lines.
    const bool prevUsable = frame.prevPixels && frame.prevWidth == frame.width && frame.prevHeight == frame.height;
    switch (fieldsMixing) {
    case FM_MIX:
        drawn.kind = prevUsable ? DK_MIXED : DK_PLAIN;
        if (prevUsable)
            drawn.secondPicture = frame.prevPictureNo;
        break;
    case FM_INTERLACE:
        if (!prevUsable) {
            drawn.kind = DK_SCANLINES;
        } else if ((frame.frameNo & 1) != 0) {
            drawn.kind = DK_WOVEN;
            drawn.secondPicture = frame.prevPictureNo;
        } else if (interlacedWidth == frame.width && interlacedHeight == frame.height) {
            // An even frame shows the image woven at the last odd one.
            drawn.kind = DK_WOVEN;
            // With the numbers of the woven fields in place of the frame's own, this record equals
            // that of the odd frame before it, and the even frame need not be drawn.
            drawn.picture = interlacedPicture;
            drawn.secondPicture = interlacedSecond;
        } else {
            drawn.kind = DK_WOVEN_NONE;
            drawn.picture = 0;
        }
        break;
    case FM_SCANLINE:
        drawn.kind = DK_SCANLINES;
        break;
    default:
        drawn.kind = DK_PLAIN;
        break;
    }
    return drawn;
}

bool EmuWindow::mustDraw(const DrawnPicture& next, const DrawnPicture& drawn) const
{
    return needsRedraw() || screenshotRequested() || !next.matches(drawn);
}

void EmuWindow::drawFrame(const CrtFrame& frame)
{
    const int w = frame.width;
    const int h = frame.height;
    drewThisFrame = false;
    overlayThisFrame = false;
    // Kept because drawOverlay or endDraw may still have to draw it. The pixels it points to must
    // therefore stay valid until endDraw.
    pendingFrame = frame;
    // A frame without a picture, or with a size or shape that cannot be
    // placed, leaves the window empty rather than reaching a division.
    double k = horizontalFactor(frame.aspectRatio);
    // Comparisons with NaN are false, so a NaN ratio is rejected as well; isfinite catches an
    // infinite factor.
    const bool placeable =
        frame.pixels && w > 0 && h > 0 && frame.aspectRatio > 0 && k > 0 && std::isfinite(k);
    int clientWidth = 0;
    int clientHeight = 0;
    if (placeable) {
        calcDstRect(w, h, k);
        autosize();
        // Read after autosize, which may just have changed them.
        clientWidth = curWidth;
        clientHeight = curHeight;
    } else {
        getSize(clientWidth, clientHeight);
    }
    pending = pictureOf(frame, placeable, clientWidth, clientHeight);
    if (mustDraw(pending, drawnFrame))
        drawPending();
}

// Clears and draws the frame of this host frame as pending describes it.
void EmuWindow::drawPending()
{
    const CrtFrame& frame = pendingFrame;
    const int w = frame.width;
    const int h = frame.height;
    drewThisFrame = true;
    drawnFrame = pending;
    // Clearing wipes the overlay too. Forgetting it here stops drawOverlay from believing it is
    // still on the screen.
    drawnOverlay = DrawnPicture();
    if (pending.kind == DK_NO_PICTURE) {
        clear(noFrameColour);
        return;
    }
    clear(backgroundColour);
    switch (pending.kind) {
    case DK_MIXED:
        drawImage(frame.pixels, w, h, dstX, dstY, dstWidth, dstHeight, false, false);
        // The previous picture goes over the current one in the same rectangle, so this order
        // matters.
        drawImage(frame.prevPixels, w, h, dstX, dstY, dstWidth, dstHeight, true, false);
        break;
    case DK_WOVEN:
    case DK_WOVEN_NONE:
        drawInterlaced(frame);
        break;
    case DK_SCANLINES:
        drawScanlines(frame);
        break;
    default:
        drawImage(frame.pixels, w, h, dstX, dstY, dstWidth, dstHeight, false, false);
        break;
    }
}

// Closes the host frame: presents if drawFrame, drawOverlay or the step below drew something, then
// resets both flags for the next frame.
void EmuWindow::endDraw()
{
    // An overlay shown before and gone now leaves the frame to be drawn bare.
    if (!overlayThisFrame && drawnOverlay.kind != DK_NOTHING && !drewThisFrame)
        drawPending();
    if (drewThisFrame)
        present();
    else
        skipPresent();
    drewThisFrame = false;
    overlayThisFrame = false;
}

bool EmuWindow::growMixBuffer(int width, int height)
{
    // Two output lines for each frame line: 320x240 needs 153600 pixels. Computed in 64 bits, as
    // the capacity is an int; a larger need is refused and the caller then leaves the background
    // empty.
    int64_t needed = int64_t(2) * width * height;
    if (needed > INT_MAX)
        return false;
    if (needed > mixBufferCapacity) {
        delete[] mixBuffer;
        mixBuffer = new uint32_t[needed];
        mixBufferCapacity = static_cast<int>(needed);
        // The new buffer does not carry over the old contents, so a woven image in it is gone.
        interlacedWidth = 0;
        interlacedHeight = 0;
    }
    return true;
}

// The two fields of an interlaced pair are woven into one picture of twice
// the height. It is built at odd frames only and shown again at the even
// ones, so the lines do not swap places every frame and the picture holds still.
void EmuWindow::drawInterlaced(const CrtFrame& frame)
{
    const int w = frame.width;
    const int h = frame.height;
    // prevPixels can be read here without a check: pictureOf chooses weaving for an odd frame only
    // if the previous picture exists and has the same size.
    if ((frame.frameNo & 1) != 0) {
        if (!growMixBuffer(w, h))
            return;
        for (int i = 0; i < h; ++i) {
            // Line i of the current picture goes to row 2i, the same line of the previous one to
            // row 2i + 1.
            std::copy_n(frame.pixels + i * w, w, mixBuffer + 2 * i * w);
            std::copy_n(frame.prevPixels + i * w, w, mixBuffer + (2 * i + 1) * w);
        }
        interlacedWidth = w;
        interlacedHeight = h;
        interlacedPicture = frame.pictureNo;
        interlacedSecond = frame.prevPictureNo;
    }
    // Fails at an even frame with no woven image of this size; the cleared background then
    // remains.
    if (interlacedWidth == w && interlacedHeight == h)
        drawImage(mixBuffer, w, 2 * h, dstX, dstY, dstWidth, dstHeight, false, false);
}

void EmuWindow::drawScanlines(const CrtFrame& frame)
{
    const int w = frame.width;
    const int h = frame.height;
    if (!growMixBuffer(w, h))
        return;
    for (int i = 0; i < h; ++i) {
        const uint32_t* src = frame.pixels + i * w;
        uint32_t* bright = mixBuffer + 2 * i * w;
        uint32_t* dark = bright + w;
        for (int x = 0; x < w; ++x) {
            bright[x] = src[x];
            // The shift pushes the low two bits of each component into its neighbour, and the mask
            // removes them: 0xFF804020 becomes 0xFF201008.
            dark[x] = (src[x] & topByteMask) | ((src[x] >> 2) & quarterColourMask);
        }
    }
    // The buffer is shared with the interlace mode, whose woven image has just been overwritten.
    interlacedWidth = 0;
    interlacedHeight = 0;
    drawImage(mixBuffer, w, 2 * h, dstX, dstY, dstWidth, dstHeight, false, false);
}

// Must follow drawFrame of the same host frame, as it uses that frame's rectangle, whatever the
// overlay's own size. An overlay without pixels counts as none, so endDraw removes one shown
// earlier.
void EmuWindow::drawOverlay(const CrtFrame& frame)
{
    if (frame.width <= 0 || frame.height <= 0 || !frame.pixels)
        return;
    DrawnPicture overlay;
    overlay.kind = DK_PLAIN;
    overlay.picture = frame.pictureNo;
    overlay.width = frame.width;
    overlay.height = frame.height;
    // Set before the early return below: an unchanged overlay is still wanted, and endDraw would
    // otherwise draw the frame bare.
    overlayThisFrame = true;
    // Drawn over the frame: when the frame was drawn anew, and when the
    // overlay changed over a frame that did not (which is drawn again first).
    if (!drewThisFrame && overlay.matches(drawnOverlay) && !needsRedraw() && !screenshotRequested())
        return;
    if (!drewThisFrame)
        drawPending();
    drawImage(frame.pixels, frame.width, frame.height, dstX, dstY, dstWidth, dstHeight, true, true);
    drawnOverlay = overlay;
}

// --- Commands ---------------------------------------------------------------

void EmuWindow::refreshSettings()
{
    if (windowKind == KIND_MACHINE)
        palRefreshConfigWindow();
}

void EmuWindow::handleCommand(EmuCommand command)
{
    switch (command) {
    case CMD_TOGGLE_FULLSCREEN:
        setFullScreen(!fullscreen);
        break;
    case CMD_SCALE_1X:
    case CMD_SCALE_2X:
    case CMD_SCALE_3X:
    case CMD_SCALE_4X:
    case CMD_SCALE_5X:
    case CMD_SCALE_2X3:
    case CMD_SCALE_3X5:
        // Ends full screen too, and lets autosize() fit the window to the scale chosen next.
        setWindowStyle(WS_AUTOSIZE);
        // Needs the scale commands to be consecutive and in the order of FrameScale: the command
        // two after CMD_SCALE_1X gives FS_3X.
        frameScale = FS_1X + (command - CMD_SCALE_1X);
        setAntialiasing(false);
        aspectCorrection = false;
        refreshSettings();
        break;
    case CMD_SCALE_FIT_KEEP_AR:
    case CMD_SCALE_FIT:
        // Setting a style would end full screen. There only the fields change: the smoothing
        // switched on below selects FS_FIT_KEEP_AR for the screen, and the new frameScale counts
        // after leaving it.
        if (!fullscreen)
            setWindowStyle(WS_SIZABLE);
        frameScale = command == CMD_SCALE_FIT ? FS_FIT : FS_FIT_KEEP_AR;
        setAntialiasing(true);
        aspectCorrection = true;
        refreshSettings();
        break;
    case CMD_MAXIMIZE:
        // Unlike the fit commands this one leaves full screen, and it keeps the aspect correction
        // as it was. The sizable style is set before the window is maximized.
        setWindowStyle(WS_SIZABLE);
        frameScale = FS_FIT_KEEP_AR;
        setAntialiasing(true);
        maximize();
        refreshSettings();
        break;
    case CMD_TOGGLE_ASPECT:
        // No redraw is requested: the next drawFrame computes a new factor, and a changed
        // rectangle no longer matches the drawn one.
        aspectCorrection = !aspectCorrection;
        refreshSettings();
        break;
    case CMD_TOGGLE_WIDE_SCREEN:
        // A custom format takes precedence in horizontalFactor, so a toggle would show nothing now
        // and surprise later.
        if (!customScreenFormat)
            wideScreen = !wideScreen;
        refreshSettings();
        break;
    case CMD_TOGGLE_ANTIALIASING:
        setAntialiasing(!antialiasing);
        refreshSettings();
        break;
    case CMD_SCREENSHOT:
        // A cancelled dialog answers an empty name, which requests nothing.
        screenshotRequest(palFileDialog("Save screenshot", "BMP files (*.bmp)|*.bmp", true, this));
        break;
    default:
        break;
    }
}
