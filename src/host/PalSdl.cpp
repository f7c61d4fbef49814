// Start-up and shut-down of SDL, and the main loop of both programs: each pass
// turns the queued SDL events into calls of the host entry points and then
// runs one frame of emulation.
#include <SDL.h>

#include <csignal>

#include "core/HostEntry.h"
#include "core/StopRequest.h"
#include "host/Pal.h"
#include "host/PalEventSink.h"
#include "host/PalKeys.h"
#include "host/PalWindow.h"

namespace {

constexpr int pumpsPerPass = 10;

// The character of the last text event passed on and not yet released: a
// typed character is pressed when its text arrives and released just before
// the next key-up that is not a command.
unsigned pendingChar = 0;

// Whether a text event belongs to a hot key. X11 gives Alt+letter a text
// event of its own, right behind the key-down that became the command; that
// text, and any text while Alt or GUI is held, must not type the letter into
// the machine. Both follow the key events' own modifiers, which are those of
// the moment the key went down or up, not of the moment the event is read.
bool lastKeyDownWasCommand = false;
bool altOrGuiHeld = false;

const PalEventSink realEntryPoints = {
    sendKeyEvent, sendCommand, notifyWindowActivated, sendDroppedFile, runEmulationFrame,
};
const PalEventSink* sink = &realEntryPoints;

// The code point of the first UTF-8 sequence of text. Sequences of three and
// four bytes are decoded whole, so that layouts see the real character (and
// ignore it) instead of a wrong one below 0x800. A sequence cut short by the
// end of the text uses the bytes it has.
unsigned decodeFirstChar(const char* text)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    unsigned lead = bytes[0];
    if (lead < 0x80)
        return lead;
    int continuation = 1;
    unsigned code = lead & 0x1F;
    if ((lead & 0xF0) == 0xE0) {
        continuation = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        continuation = 3;
        code = lead & 0x07;
    }
    for (int i = 1; i <= continuation && bytes[i] != 0; ++i)
        code = (code << 6) | (bytes[i] & 0x3F);
    return code;
}

bool hasAltOrGui(Uint16 modifiers)
{
    return (modifiers & (KMOD_ALT | KMOD_GUI)) != 0;
}

// Events for a window SDL no longer knows (closed while they were queued) are dropped.
bool windowExists(Uint32 id)
{
    return SDL_GetWindowFromID(id) != nullptr;
}

void handleWindowEvent(const SDL_WindowEvent& event)
{
    if (!windowExists(event.windowID))
        return;
    PalWindow* window = PalWindow::windowById(event.windowID);
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        sink->windowActivated(window);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        sink->command(window, CMD_CLOSE_WINDOW);
        break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        // What the window showed is gone or no longer fits: the next frame
        // draws it again, changed or not.
        if (window)
            window->invalidate();
        break;
    default:
        break;
    }
}

void handleKeyEvent(const SDL_KeyboardEvent& event)
{
    if (!windowExists(event.windowID))
        return;
    PalWindow* window = PalWindow::windowById(event.windowID);
    bool pressed = event.type == SDL_KEYDOWN;
    HostKey key = hostKeyFromScanCode(event.keysym.scancode);
    altOrGuiHeld = hasAltOrGui(event.keysym.mod);
    EmuCommand command = translateHotKey(key, pressed, altOrGuiHeld);
    if (pressed)
        lastKeyDownWasCommand = command != CMD_NONE;
    if (command != CMD_NONE) {
        sink->command(window, command);
        return;
    }
    if (!pressed && pendingChar != 0) {
        sink->keyEvent(window, HK_NONE, false, pendingChar);
        pendingChar = 0;
    }
    sink->keyEvent(window, key, pressed, 0);
}

void handleTextInput(const SDL_TextInputEvent& event)
{
    // One character at a time: while one is held, further text is dropped.
    if (pendingChar != 0 || lastKeyDownWasCommand || altOrGuiHeld)
        return;
    PalWindow* window = PalWindow::windowById(event.windowID);
    pendingChar = decodeFirstChar(event.text);
    sink->keyEvent(window, HK_NONE, true, pendingChar);
}

void handleMouseButton(const SDL_MouseButtonEvent& event)
{
    if (event.button != SDL_BUTTON_LEFT || !windowExists(event.windowID))
        return;
    PalWindow* window = PalWindow::windowById(event.windowID);
    if (window)
        window->mouseClick(event.x, event.y,
                           event.clicks > 1 ? PalWindow::MOUSE_DOUBLE_CLICK : PalWindow::MOUSE_CLICK);
}

void handleMouseWheel(const SDL_MouseWheelEvent& event)
{
    if (!windowExists(event.windowID))
        return;
    PalWindow* window = PalWindow::windowById(event.windowID);
    // The pointer position rides along so that a window can tell which part
    // of itself the wheel was turned over.
    if (window)
        window->mouseClick(event.mouseX, event.mouseY,
                           event.y > 0 ? PalWindow::MOUSE_WHEEL_UP : PalWindow::MOUSE_WHEEL_DOWN);
}

void handleDrop(const SDL_DropEvent& event)
{
    if (event.type == SDL_DROPFILE && event.file && windowExists(event.windowID))
        sink->droppedFile(PalWindow::windowById(event.windowID), event.file);
    SDL_free(event.file);
}

// SIGTERM and SIGINT only raise the stop flag: nothing else is safe in a
// handler. The reader stops at its next line, the loop at its next pass.
// Hosts whose signal() resets the handler get it back at once.
void onStopSignal(int signal)
{
    std::signal(signal, onStopSignal);
    requestStop();
}

// Dispatches one event; false for the quit event.
bool dispatchEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        return false;
    case SDL_WINDOWEVENT:
        handleWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handleKeyEvent(event.key);
        break;
    case SDL_TEXTINPUT:
        handleTextInput(event.text);
        break;
    case SDL_MOUSEBUTTONDOWN:
        handleMouseButton(event.button);
        break;
    case SDL_MOUSEWHEEL:
        handleMouseWheel(event.wheel);
        break;
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
        handleDrop(event.drop);
        break;
    default:
        break;
    }
    return true;
}

} // namespace

void palSetEventSink(const PalEventSink* newSink)
{
    sink = newSink ? newSink : &realEntryPoints;
    pendingChar = 0;
    lastKeyDownWasCommand = false;
    altOrGuiHeld = false;
}

bool palSdlInit()
{
    // Only Windows reads this hint; elsewhere it is harmless, and setting it
    // everywhere keeps the start-up the same on every host.
    SDL_SetHint("SDL_WINDOWS_DISABLE_THREAD_NAMING", "1");
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_JOYSTICK |
                 SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER) != 0)
        return false;
    // After SDL's start-up, which puts in handlers that only queue a quit
    // event: a configuration reading never looks at that queue.
    std::signal(SIGTERM, onStopSignal);
    std::signal(SIGINT, onStopSignal);
    // Without a base path relative names resolve against the working directory.
    char* basePath = SDL_GetBasePath();
    if (basePath) {
        palSetProgramDir(basePath);
        SDL_free(basePath);
    }
    pendingChar = 0;
    lastKeyDownWasCommand = false;
    altOrGuiHeld = false;
    return true;
}

void palSdlQuit()
{
    // The audio callback must be stopped before SDL goes away under it.
    palCloseAudio();
    SDL_Quit();
}

void palPostQuit()
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

void palRunEventLoop()
{
    while (!stopRequested()) {
        palProcessDialogEvents();
        for (int i = 0; i < pumpsPerPass; ++i)
            SDL_PumpEvents();
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (!dispatchEvent(event))
                return;
        sink->frame();
    }
}
