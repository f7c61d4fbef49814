#pragma once
// The host window of the SDL half: one SDL window with its renderer. The owner
// writes the state it wants into params and calls applyParams; the window
// creates, re-creates, resizes, shows or retitles the SDL window as needed,
// keeping its position across re-creation and its windowed geometry across
// full screen. Every change of style makes a new SDL window with a new id,
// which is why the event loop finds windows by id through windowMap (a window
// never shown yet takes a fixed or sizable style in place).
//
// The renderer is made when the window is first shown or drawn into, so a
// window configured while hidden costs one renderer. Without a graphics device
// (no GPU render node) it is SDL's software renderer, which draws straight into
// the window for a tenth of what a software OpenGL costs. Images are kept in
// a texture each, and only their rows that changed are uploaded again.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct PalWindowParams {
    int style = 0;          // 0 fixed, 1 sizable, 2 full screen at the desktop's resolution
    bool smoothing = false; // scale images with filtering instead of nearest-pixel
    bool vsync = false;     // presenting waits for the display's vertical blank
    bool visible = false;
    int width = 800;        // client size (not used in full screen)
    int height = 600;
    std::string title;      // UTF-8
};

class PalWindow {
public:
    enum Style { STYLE_FIXED = 0, STYLE_SIZABLE = 1, STYLE_FULLSCREEN = 2 };
    enum Kind { KIND_NONE = 0, KIND_MACHINE = 1, KIND_DEBUGGER = 2 };
    enum MouseKind { MOUSE_CLICK = 0, MOUSE_DOUBLE_CLICK = 1, MOUSE_WHEEL_UP = 2, MOUSE_WHEEL_DOWN = 3 };

    PalWindow();
    virtual ~PalWindow();
    PalWindow(const PalWindow&) = delete;
    PalWindow& operator=(const PalWindow&) = delete;

    // x and y are client coordinates; kind is one of MouseKind.
    virtual void mouseClick(int x, int y, int kind) {}
    virtual std::string getPlatformObjectName() = 0;

    void applyParams();
    void getSize(int& width, int& height);
    void raise();
    void maximize();
    void setFocused(bool) {}
    void clear(uint32_t rgb);
    void drawImage(const uint32_t* pixels, int width, int height, int dstX, int dstY, int dstWidth, int dstHeight,
                   bool blend, bool useAlpha);
    void present();
    // Nothing new to show this frame: a renderer that waits for the display at
    // each present waits as long here, so a frame rate the display sets stays.
    void skipPresent();
    void screenshotRequest(const std::string& fileName);
    bool screenshotRequested() const { return !screenshotFileName.empty(); }
    // What the window shows must be drawn again (it was exposed, resized,
    // shown or re-created): whoever skips unchanged pictures asks here.
    void invalidate() { contentLost = true; }
    bool needsRedraw() const { return contentLost; }

    static PalWindow* windowById(uint32_t id);

    // The SDL id of the current SDL window, 0 before the first applyParams.
    uint32_t getWindowId() const { return window ? SDL_GetWindowID(window) : 0; }
    int getWindowKind() const { return windowKind; }

protected:
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    PalWindowParams params;                // the requested state
    int windowKind = KIND_NONE;

private:
    // One image drawn in a frame, kept for the next frames: the texture and
    // the pixels it holds.
    struct ImageTexture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool alpha = false;
        std::vector<uint32_t> pixels;
    };
    static constexpr int imageTextureCount = 3; // frame, previous frame or mixed image, overlay

    void createWindow();
    bool restyleUnshownWindow();
    void createRenderer();
    void ensureRenderer();
    void destroyRenderer();
    SDL_Texture* textureFor(const uint32_t* pixels, int width, int height, bool useAlpha);
    void destroyScreenshot();
    void saveScreenshot(); // writes the recorded frame; a failure is logged
    void drawInto(SDL_Renderer* target, SDL_Surface* image, const SDL_Rect* dst, bool blend, bool useAlpha);

    PalWindowParams appliedParams;         // what the SDL window has
    int savedX = SDL_WINDOWPOS_UNDEFINED;  // geometry noted before the last re-creation
    int savedY = SDL_WINDOWPOS_UNDEFINED;
    int savedWidth = 0;
    int savedHeight = 0;
    SDL_Surface* screenshotSurface = nullptr;   // null = no screenshot being recorded
    SDL_Renderer* screenshotRenderer = nullptr; // software renderer on that surface
    std::string screenshotFileName;             // empty = none requested
    bool everShown = false;                     // the SDL window has been shown
    bool contentLost = true;                    // see invalidate
    bool presentWaits = false;                  // the renderer waits for the display
    uint64_t lastPresentTime = 0;               // host counter at the last present
    ImageTexture imageTextures[imageTextureCount];
    int imagesDrawn = 0;                        // images drawn since the last clear or present

    static std::map<uint32_t, PalWindow*> windowMap;
};
