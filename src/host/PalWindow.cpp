#include "host/PalWindow.h"

#include <cerrno>
#include <cstring>

#include "core/LogStream.h"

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
} // namespace

PalWindow::PalWindow() = default;

PalWindow::~PalWindow()
{
    destroyScreenshot();
    if (renderer)
        SDL_DestroyRenderer(renderer);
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
    if (!window || params.style != appliedParams.style) {
        createWindow();
    } else {
        if (params.vsync != appliedParams.vsync)
            createRenderer();
        if (params.width != appliedParams.width || params.height != appliedParams.height)
            SDL_SetWindowSize(window, params.width, params.height);
    }
    if (window && params.visible != appliedParams.visible) {
        if (params.visible)
            SDL_ShowWindow(window);
        else
            SDL_HideWindow(window);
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

        if (renderer) {
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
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
    if (!window)
        return;
    windowMap[SDL_GetWindowID(window)] = this;
    createRenderer();
}

void PalWindow::createRenderer()
{
    if (renderer) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    if (!window)
        return;
    Uint32 vsyncFlag = params.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer = SDL_CreateRenderer(window, -1, vsyncFlag);
    // Without a GPU (or headless) there may be no accelerated driver; the
    // software renderer still draws every picture, only slower.
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | vsyncFlag);
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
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

void PalWindow::drawImage(const uint32_t* pixels, int width, int height, int dstX, int dstY, int dstWidth,
                          int dstHeight, bool blend, bool useAlpha)
{
    if (!renderer || !pixels || width <= 0 || height <= 0)
        return;
    // The hint is read when a texture is made, so it must be set before each.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, params.smoothing ? "2" : "0");

    // SDL only reads the pixels through the wrapper; nothing is copied here.
    SDL_Surface* image = SDL_CreateRGBSurfaceFrom(const_cast<uint32_t*>(pixels), width, height, 32, width * 4,
                                                  redMask, greenMask, blueMask, useAlpha ? alphaMask : 0);
    if (!image)
        return;
    SDL_Rect dst{dstX, dstY, dstWidth, dstHeight};
    drawInto(renderer, image, &dst, blend, useAlpha);

    if (!screenshotFileName.empty() && !screenshotSurface) {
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
    if (renderer)
        SDL_RenderPresent(renderer);
    if (!screenshotSurface)
        return;
    SDL_RenderPresent(screenshotRenderer);
    saveScreenshot();
    destroyScreenshot();
    screenshotFileName.clear();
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
