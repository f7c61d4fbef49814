#include "host/PalWindow.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/LogStream.h"
#include "host/Pal.h"

std::map<uint32_t, PalWindow*> PalWindow::windowMap;

namespace {
constexpr uint32_t redMask = 0x00FF0000;
constexpr uint32_t greenMask = 0x0000FF00;
constexpr uint32_t blueMask = 0x000000FF;
constexpr uint32_t alphaMask = 0xFF000000;
constexpr Uint8 halfStrength = 128;
// Frames up to this height are doubled vertically in a screenshot; taller
// ones already have (interlaced or doubled) lines of their own.
constexpr int screenshotDoubleMaxHeight = 415;
// A display that does not say its rate is taken to refresh this often.
constexpr int defaultRefreshRate = 60;

// Whether the host has a graphics device to render with. Without one an
// OpenGL renderer is a software rasteriser that costs ten times SDL's own
// software renderer for the same picture. On Linux a device that renders has
// a render node; elsewhere one is assumed.
bool hostHasGpu()
{
#if defined(__linux__)
    static const bool found = [] {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
            if (entry.path().filename().string().rfind("renderD", 0) == 0)
                return true;
        return false;
    }();
    return found;
#else
    return true;
#endif
}
} // namespace

PalWindow::PalWindow() = default;

PalWindow::~PalWindow()
{
    destroyScreenshot();
    destroyRenderer();
    if (window) {
        windowMap.erase(SDL_GetWindowID(window));
        SDL_DestroyWindow(window);
    }
}

PalWindow* PalWindow::windowById(uint32_t id)
{
    auto it = windowMap.find(id);
    return it == windowMap.end() ? nullptr : it->second;
}

void PalWindow::applyParams()
{
    if (params.style != appliedParams.style || params.smoothing != appliedParams.smoothing ||
        params.visible != appliedParams.visible || params.width != appliedParams.width ||
        params.height != appliedParams.height || params.vsync != appliedParams.vsync)
        invalidate();
    const bool restyled = window && params.style != appliedParams.style && restyleUnshownWindow();
    if (!window || (params.style != appliedParams.style && !restyled)) {
        createWindow();
    } else {
        // A renderer not yet made is made with the vsync wanted then.
        if (params.vsync != appliedParams.vsync && renderer)
            createRenderer();
        // A window made sizable keeps the size it has, as a new one would.
        const bool keepsSize = restyled && params.style == STYLE_SIZABLE;
        if (!keepsSize && (params.width != appliedParams.width || params.height != appliedParams.height))
            SDL_SetWindowSize(window, params.width, params.height);
    }
    if (window && params.visible != appliedParams.visible) {
        if (params.visible) {
            // Made before the window is mapped: an OpenGL renderer may have
            // to make the window again, which a shown window would flash.
            ensureRenderer();
            SDL_ShowWindow(window);
            everShown = true;
        } else {
            SDL_HideWindow(window);
        }
    }
    if (window && params.title != appliedParams.title)
        SDL_SetWindowTitle(window, params.title.c_str());

    appliedParams.style = params.style;
    appliedParams.title = params.title;
    appliedParams.visible = params.visible;
    appliedParams.smoothing = params.smoothing;
    appliedParams.vsync = params.vsync;
    // In full screen the applied size keeps the last windowed size.
    if (params.style != STYLE_FULLSCREEN) {
        appliedParams.width = params.width;
        appliedParams.height = params.height;
    }
}

void PalWindow::createWindow()
{
    int x = SDL_WINDOWPOS_UNDEFINED;
    int y = SDL_WINDOWPOS_UNDEFINED;
    int width = params.width;
    int height = params.height;
    SDL_Rect displayBounds{0, 0, params.width, params.height};
    int displayIndex = 0;

    if (window) {
        int curWidth = 0, curHeight = 0, curX = 0, curY = 0;
        SDL_GetWindowSize(window, &curWidth, &curHeight);
        SDL_GetWindowPosition(window, &curX, &curY);
        // A sizable window keeps the size the user gave it. So does one going
        // to full screen: its size is not used there, but it is what the
        // window must come back with.
        if (params.style == STYLE_SIZABLE || params.style == STYLE_FULLSCREEN) {
            width = curWidth;
            height = curHeight;
        }
        if (appliedParams.style == STYLE_FULLSCREEN) {
            x = savedX;
            y = savedY;
            if (params.style == STYLE_SIZABLE) {
                width = savedWidth;
                height = savedHeight;
            }
        } else {
            x = curX;
            y = curY;
        }
        savedX = x;
        savedY = y;
        savedWidth = width;
        savedHeight = height;

        destroyRenderer();
        displayIndex = SDL_GetWindowDisplayIndex(window);
        windowMap.erase(SDL_GetWindowID(window));
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    if (displayIndex < 0)
        displayIndex = 0;
    SDL_GetDisplayBounds(displayIndex, &displayBounds);

    Uint32 flags = 0;
    if (params.style == STYLE_FULLSCREEN) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        x = displayBounds.x;
        y = displayBounds.y;
        width = displayBounds.w;
        height = displayBounds.h;
    } else if (params.style == STYLE_SIZABLE) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (!params.visible)
        flags |= SDL_WINDOW_HIDDEN;

    window = SDL_CreateWindow(params.title.c_str(), x, y, width, height, flags);
    everShown = params.visible;
    invalidate();
    if (!window)
        return;
    windowMap[SDL_GetWindowID(window)] = this;
    // A window made shown needs its renderer now; a hidden one gets it when
    // it is shown or drawn into.
    if (params.visible)
        createRenderer();
}

// A window that was never shown and has no renderer yet takes a fixed or
// sizable style in place; full screen, and any window already on the
// screen, is made anew.
bool PalWindow::restyleUnshownWindow()
{
    if (everShown || renderer || params.style == STYLE_FULLSCREEN || appliedParams.style == STYLE_FULLSCREEN)
        return false;
    const bool sizable = params.style == STYLE_SIZABLE;
    SDL_SetWindowResizable(window, sizable ? SDL_TRUE : SDL_FALSE);
    // A video driver that cannot change it has the window made anew.
    return ((SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE) != 0) == sizable;
}

void PalWindow::ensureRenderer()
{
    if (!renderer && window)
        createRenderer();
}

void PalWindow::destroyRenderer()
{
    // The renderer takes its textures with it.
    for (ImageTexture& image : imageTextures) {
        image = ImageTexture();
    }
    if (renderer) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
}

void PalWindow::createRenderer()
{
    destroyRenderer();
    if (!window)
        return;
    invalidate();
    Uint32 vsyncFlag = params.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (!hostHasGpu()) {
        // Straight into the window's own surface, not through an OpenGL
        // framebuffer (which would bring the software rasteriser back).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, vsyncFlag);
    // Without a GPU (or headless) there may be no accelerated driver; the
    // software renderer still draws every picture, only slower.
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | vsyncFlag);
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    SDL_RendererInfo info{};
    presentWaits = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
}

void PalWindow::getSize(int& width, int& height)
{
    if (!window) {
        width = appliedParams.width;
        height = appliedParams.height;
        return;
    }
    SDL_GetWindowSize(window, &width, &height);
}

void PalWindow::raise()
{
    if (window)
        SDL_RaiseWindow(window);
}

void PalWindow::maximize()
{
    if (window && params.style == STYLE_SIZABLE)
        SDL_MaximizeWindow(window);
}

void PalWindow::clear(uint32_t rgb)
{
    imagesDrawn = 0;
    ensureRenderer();
    if (!renderer)
        return;
    SDL_SetRenderDrawColor(renderer, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer);
}

void PalWindow::drawInto(SDL_Renderer* target, SDL_Surface* image, const SDL_Rect* dst, bool blend, bool useAlpha)
{
    SDL_Texture* texture = SDL_CreateTextureFromSurface(target, image);
    if (!texture)
        return;
    SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    // Without an alpha channel of its own a blended image covers what is
    // below at half strength (the mixed fields of an interlaced picture).
    if (blend && !useAlpha)
        SDL_SetTextureAlphaMod(texture, halfStrength);
    SDL_RenderCopy(target, texture, nullptr, dst);
    SDL_DestroyTexture(texture);
}

SDL_Texture* PalWindow::textureFor(const uint32_t* pixels, int width, int height, bool useAlpha)
{
    ImageTexture& image = imageTextures[imagesDrawn++];
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (!image.texture || image.width != width || image.height != height || image.alpha != useAlpha) {
        if (image.texture)
            SDL_DestroyTexture(image.texture);
        image = ImageTexture();
        image.texture = SDL_CreateTexture(renderer, useAlpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888,
                                          SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!image.texture)
            return nullptr;
        image.width = width;
        image.height = height;
        image.alpha = useAlpha;
        image.pixels.assign(pixels, pixels + count);
        SDL_UpdateTexture(image.texture, nullptr, pixels, width * 4);
        return image.texture;
    }
    // Only the rows from the first to the last that changed go up again.
    const size_t rowBytes = static_cast<size_t>(width) * sizeof(uint32_t);
    int first = 0;
    while (first < height && std::memcmp(pixels + static_cast<size_t>(first) * width,
                                         image.pixels.data() + static_cast<size_t>(first) * width, rowBytes) == 0)
        ++first;
    if (first == height)
        return image.texture;
    int last = height - 1;
    while (last > first && std::memcmp(pixels + static_cast<size_t>(last) * width,
                                       image.pixels.data() + static_cast<size_t>(last) * width, rowBytes) == 0)
        --last;
    const size_t from = static_cast<size_t>(first) * width;
    const size_t to = static_cast<size_t>(last + 1) * width;
    std::copy(pixels + from, pixels + to, image.pixels.begin() + static_cast<std::ptrdiff_t>(from));
    SDL_Rect rows{0, first, width, last - first + 1};
    SDL_UpdateTexture(image.texture, &rows, pixels + from, width * 4);
    return image.texture;
}

void PalWindow::drawImage(const uint32_t* pixels, int width, int height, int dstX, int dstY, int dstWidth,
                          int dstHeight, bool blend, bool useAlpha)
{
    ensureRenderer();
    if (!renderer || !pixels || width <= 0 || height <= 0)
        return;
    SDL_Rect dst{dstX, dstY, dstWidth, dstHeight};
    bool drawn = false;
    if (imagesDrawn < imageTextureCount) {
        if (SDL_Texture* texture = textureFor(pixels, width, height, useAlpha)) {
            SDL_SetTextureScaleMode(texture, params.smoothing ? SDL_ScaleModeBest : SDL_ScaleModeNearest);
            SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            // Without an alpha channel of its own a blended image covers what
            // is below at half strength (the mixed fields of an interlaced picture).
            SDL_SetTextureAlphaMod(texture, blend && !useAlpha ? halfStrength : SDL_ALPHA_OPAQUE);
            SDL_RenderCopy(renderer, texture, nullptr, &dst);
            drawn = true;
        }
    }
    const bool recording = !screenshotFileName.empty();
    if (drawn && !recording)
        return;

    // The hint is read when a texture is made, so it must be set before each.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, params.smoothing ? "2" : "0");
    // SDL only reads the pixels through the wrapper; nothing is copied here.
    SDL_Surface* image = SDL_CreateRGBSurfaceFrom(const_cast<uint32_t*>(pixels), width, height, 32, width * 4,
                                                  redMask, greenMask, blueMask, useAlpha ? alphaMask : 0);
    if (!image)
        return;
    // More images in a frame than kept textures: the rest go the slow way.
    if (!drawn)
        drawInto(renderer, image, &dst, blend, useAlpha);

    if (recording && !screenshotSurface) {
        int shotHeight = height <= screenshotDoubleMaxHeight ? 2 * height : height;
        screenshotSurface = SDL_CreateRGBSurface(0, 2 * width, shotHeight, 24, redMask, greenMask, blueMask, 0);
        if (screenshotSurface)
            screenshotRenderer = SDL_CreateSoftwareRenderer(screenshotSurface);
        if (!screenshotRenderer)
            destroyScreenshot();
    }
    // The first image after the request fixes the size; later images of the
    // same frame (an overlay) are stretched over the whole surface.
    if (screenshotRenderer)
        drawInto(screenshotRenderer, image, nullptr, blend, useAlpha);

    SDL_FreeSurface(image);
}

void PalWindow::present()
{
    imagesDrawn = 0;
    ensureRenderer();
    if (renderer)
        SDL_RenderPresent(renderer);
    contentLost = false;
    lastPresentTime = palCounter();
    if (!screenshotSurface)
        return;
    SDL_RenderPresent(screenshotRenderer);
    saveScreenshot();
    destroyScreenshot();
    screenshotFileName.clear();
}

void PalWindow::skipPresent()
{
    imagesDrawn = 0;
    if (!presentWaits || !window)
        return;
    SDL_DisplayMode mode{};
    int rate = SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate
                                                                                   : defaultRefreshRate;
    const uint64_t period = palCounterFrequency() / static_cast<uint64_t>(rate);
    const uint64_t now = palCounter();
    const uint64_t due = lastPresentTime + period;
    if (now < due)
        palSleep(due - now);
    lastPresentTime = std::max(now, due);
}

void PalWindow::saveScreenshot()
{
    // The file is closed here rather than by the BMP writer, whose close
    // hides the failure of the last write (a full disk shows only there).
    // The writer's answer is read from SDL's error text, so that starts clear.
    SDL_ClearError();
    errno = 0;
    SDL_RWops* file = SDL_RWFromFile(screenshotFileName.c_str(), "wb");
    bool saved = file && SDL_SaveBMP_RW(screenshotSurface, file, 0) == 0;
    int reason = errno;
    if (file && SDL_RWclose(file) != 0 && saved) {
        saved = false;
        reason = errno;
    }
    if (!saved)
        logStream << "Screenshot not saved: \"" + screenshotFileName + "\" cannot be written (" +
                         (reason != 0 ? std::strerror(reason) : SDL_GetError()) + ")\n";
}

void PalWindow::screenshotRequest(const std::string& fileName)
{
    screenshotFileName = fileName;
}

void PalWindow::destroyScreenshot()
{
    if (screenshotRenderer) {
        SDL_DestroyRenderer(screenshotRenderer);
        screenshotRenderer = nullptr;
    }
    if (screenshotSurface) {
        SDL_FreeSurface(screenshotSurface);
        screenshotSurface = nullptr;
    }
}
