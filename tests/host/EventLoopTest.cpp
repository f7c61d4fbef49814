/*
 * These tests put hand-made SDL events into the queue, post a quit behind them and run the event
 * loop until it meets that quit. Keys, characters, commands, activations and dropped files come
 * out through an event sink, which turns each call into a short text in a shared list; mouse
 * events go straight to the window, which keeps its own list. A test then compares the list with
 * the texts it expects, so order counts as much as content. The lists, the sink and SDL's modifier
 * state are global, so each test starts from cleared ones and puts them back afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "SdlVideoFixture.h"
#include "host/Pal.h"
#include "host/PalEventSink.h"
#include "host/PalKeys.h"
#include "host/PalWindow.h"

namespace {

// Keeps each click as text with position and kind, so a test can compare a whole series at once.
class ClickWindow : public PalWindow {
public:
    ClickWindow() { applyParams(); }
    std::vector<std::string> clicks;
    void mouseClick(int x, int y, int kind) override
    {
        clicks.push_back(std::to_string(x) + "," + std::to_string(y) + " kind " + std::to_string(kind));
    }
    std::string getPlatformObjectName() override { return std::string(); }
};

// A window that keeps PalWindow's empty mouse handler.
class PlainWindow : public PalWindow {
public:
    PlainWindow() { applyParams(); }
    std::string getPlatformObjectName() override { return std::string(); }
};

// These are global because the sink is made of plain function pointers: its lambdas cannot capture
// the fixture.
std::vector<std::string> calls;
PalWindow* ownWindow = nullptr;
int frames = 0;

// Pointers differ from run to run, so the lists hold a fixed word instead. Null is tested first:
// outside a test ownWindow is null too, and a missing window must not pass for the test's own.
std::string windowTag(PalWindow* window)
{
    return window == nullptr ? "null" : window == ownWindow ? "w" : "other";
}

// Builds the text the sink records for a key, so the two must be changed together. A plain key has
// character 0.
std::string key(HostKey k, bool pressed, unsigned ch = 0, const char* window = "w")
{
    return std::string(window) + " key " + std::to_string(k) + (pressed ? " down " : " up ") + std::to_string(ch);
}
// A character arrives through the same callback as a key, with HK_NONE in place of the key and its
// code as the last number: the letter a gives 97.
std::string chr(unsigned ch, bool pressed, const char* window = "w")
{
    return key(HK_NONE, pressed, ch, window);
}
std::string cmd(EmuCommand c, const char* window = "w")
{
    return std::string(window) + " command " + std::to_string(c);
}

// The entries are matched to the callbacks by position: key, command, activation, dropped file,
// frame step. The last one only counts, so it leaves no trace in the list.
const PalEventSink recordingSink = {
    [](PalWindow* w, HostKey k, bool pressed, unsigned ch) {
        // The same layout as in key(), with the window's word taken from the pointer that was
        // really passed.
        calls.push_back(windowTag(w) + " key " + std::to_string(k) + (pressed ? " down " : " up ") +
                        std::to_string(ch));
    },
    [](PalWindow* w, EmuCommand c) { calls.push_back(windowTag(w) + " command " + std::to_string(c)); },
    [](PalWindow* w) { calls.push_back(windowTag(w) + " activated"); },
    [](PalWindow* w, const char* name) { calls.push_back(windowTag(w) + " dropped " + name); },
    []() { ++frames; },
};

class EventLoopTest : public SdlVideoFixture {
protected:
    void SetUp() override
    {
        SdlVideoFixture::SetUp();
        window = std::make_unique<ClickWindow>();
        ownWindow = window.get();
        id = window->getWindowId();
        // SDL gives no window the id 0, so 0 here means that there is no window to send events to.
        ASSERT_NE(id, 0u);
        calls.clear();
        frames = 0;
        palSetEventSink(&recordingSink);
        // Creating the window queues events of its own, which would otherwise be read before those
        // of the test.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override
    {
        // The sink is removed before the window is destroyed, so nothing that happens during the
        // clean-up is recorded.
        palSetEventSink(nullptr);
        // SDL keeps the modifiers for the whole process; a held Alt left behind would turn the
        // next test's keys into commands.
        SDL_SetModState(KMOD_NONE);
        window.reset();
        ownWindow = nullptr;
        SdlVideoFixture::TearDown();
    }

    // Runs the loop over what is queued: the quit posted behind the events
    // ends it before any frame step.
    void runQueued()
    {
        palPostQuit();
        // The loop has to meet the quit, otherwise this call would not return.
        palRunEventLoop();
    }

    std::unique_ptr<ClickWindow> window;
    Uint32 id = 0;
};

// A key event carries the modifiers of the moment it was made, as SDL's own
// do; by default those the test has set.
void pushKey(Uint32 windowId, int scanCode, bool down, Uint16 modifiers = SDL_GetModState())
{
    // Zeroed first, so fields not set below hold no leftovers. The default for the modifiers is
    // evaluated at each call, so it follows what the test set last.
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = windowId;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(scanCode);
    event.key.keysym.mod = modifiers;
    // SDL copies the event into its queue, so the local one may go out of scope.
    SDL_PushEvent(&event);
}

// Declared early because the helper below sends text between a key's press and its release.
void pushText(Uint32 windowId, const char* text);

// Keys pressed while Alt or GUI is held, in the order X11 delivers them: the
// modifier down; for each press the key down, its text and the key up; the
// modifier up. The modifier is in every event's own modifiers until its
// release.
void pushWithModifier(Uint32 windowId, int modifierScanCode, Uint16 modifier, int scanCode, const char* text,
                      int presses = 1)
{
    // With two presses this queues eight events: the modifier down, twice three for the key, and
    // the modifier up.
    pushKey(windowId, modifierScanCode, true, modifier);
    for (int i = 0; i < presses; ++i) {
        pushKey(windowId, scanCode, true, modifier);
        pushText(windowId, text);
        pushKey(windowId, scanCode, false, modifier);
    }
    // The release carries no modifier, as it is already up by then.
    pushKey(windowId, modifierScanCode, false, KMOD_NONE);
}

void pushText(Uint32 windowId, const char* text)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = windowId;
    // At most one byte less than the buffer is copied, and the zeroed event supplies the closing
    // zero, so a long text is cut and still ends properly.
    std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
    SDL_PushEvent(&event);
}

// The pointer position travels in the event itself, so a test can name a place without moving a
// real pointer.
void pushWheel(Uint32 windowId, int x, int y, int mouseX, int mouseY)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = windowId;
    event.wheel.x = x;
    event.wheel.y = y;
    event.wheel.mouseX = mouseX;
    event.wheel.mouseY = mouseY;
    SDL_PushEvent(&event);
}

// Sends only the press. A double click is told by the click count of 2, not by two events.
void pushButton(Uint32 windowId, Uint8 button, Uint8 clicks, int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.windowID = windowId;
    event.button.button = button;
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

// SDL has one event type for all window events; what happened is in the inner event field.
void pushWindowEvent(Uint32 windowId, Uint8 kind)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = windowId;
    event.window.event = kind;
    SDL_PushEvent(&event);
}

// The modifiers are put into SDL's state before push runs, and pushKey takes them from there
// unless it is given others.
struct KeyCase {
    const char* name;
    SDL_Keymod modifiers;
    std::function<void(Uint32)> push;
    std::vector<std::string> expected;
};

// A typed character is reported as pressed when its text arrives and as released at the next plain
// key release, just before that key's own line. One character at most is held at a time. Texts are
// UTF-8: the bytes D0 B4 give (0x10 << 6) + 0x34 = 0x434.
TEST_F(EventLoopTest, KeyAndTextEventsReachTheEmulationInOrder)
{
    const KeyCase cases[] = {
        {"Alt+1 scales, its release is a plain key", KMOD_LALT,
         [](Uint32 w) { pushKey(w, SDL_SCANCODE_1, true); pushKey(w, SDL_SCANCODE_1, false); },
         {cmd(CMD_SCALE_1X), key(HK_1, false)}},
        {"Alt+G has no command", KMOD_RALT,
         [](Uint32 w) { pushKey(w, SDL_SCANCODE_G, true); },
         {key(HK_G, true)}},
        {"the Super key works like Alt", KMOD_LGUI,
         [](Uint32 w) { pushKey(w, SDL_SCANCODE_H, true); pushKey(w, SDL_SCANCODE_F10, true); },
         {cmd(CMD_SCREENSHOT), cmd(CMD_CLOSE_WINDOW)}},
        {"End without modifiers is fast on, fast off", KMOD_NONE,
         [](Uint32 w) { pushKey(w, SDL_SCANCODE_END, true); pushKey(w, SDL_SCANCODE_END, false); },
         {cmd(CMD_FAST_ON), cmd(CMD_FAST_OFF)}},
        {"Alt+End is a key, its release still fast off", KMOD_LALT,
         [](Uint32 w) { pushKey(w, SDL_SCANCODE_END, true); pushKey(w, SDL_SCANCODE_END, false); },
         {key(HK_END, true), cmd(CMD_FAST_OFF)}},
        {"Pause toggles pause, its release is a key", KMOD_NONE,
         [](Uint32 w) { pushKey(w, SDL_SCANCODE_PAUSE, true); pushKey(w, SDL_SCANCODE_PAUSE, false); },
         {cmd(CMD_TOGGLE_PAUSE), key(HK_PAUSE, false)}},
        {"Alt+Pause is a plain key", KMOD_LALT,
         [](Uint32 w) { pushKey(w, SDL_SCANCODE_PAUSE, true); },
         {key(HK_PAUSE, true)}},
        {"typing a", KMOD_NONE,
         [](Uint32 w) { pushKey(w, SDL_SCANCODE_A, true); pushText(w, "a"); pushKey(w, SDL_SCANCODE_A, false); },
         {key(HK_A, true), chr(0x61, true), chr(0x61, false), key(HK_A, false)}},
        {"Cyrillic de is 0x434", KMOD_NONE,
         [](Uint32 w) { pushText(w, "\xD0\xB4"); pushKey(w, SDL_SCANCODE_L, false); },
         {chr(0x434, true), chr(0x434, false), key(HK_L, false)}},
        {"three-byte character decoded whole", KMOD_NONE,
         [](Uint32 w) { pushText(w, "\xE2\x82\xAC"); },
         {chr(0x20AC, true)}},
        {"four-byte character decoded whole", KMOD_NONE,
         [](Uint32 w) { pushText(w, "\xF0\x9F\x98\x80"); },
         {chr(0x1F600, true)}},
        {"a second key's text is dropped while the first is held", KMOD_NONE,
         [](Uint32 w) {
             // The character a is still held when the text b arrives, so b is dropped. Releasing A
             // lets go of the character, and releasing B then reports the key alone.
             pushKey(w, SDL_SCANCODE_A, true);
             pushText(w, "a");
             pushKey(w, SDL_SCANCODE_B, true);
             pushText(w, "b");
             pushKey(w, SDL_SCANCODE_A, false);
             pushKey(w, SDL_SCANCODE_B, false);
         },
         {key(HK_A, true), chr(0x61, true), key(HK_B, true), chr(0x61, false), key(HK_A, false),
          key(HK_B, false)}},
        {"a command release leaves the character pending", KMOD_NONE,
         [](Uint32 w) {
             // The release of End becomes a command and must not let go of the held character; it
             // waits for the next release that is a plain key.
             pushText(w, "x");
             pushKey(w, SDL_SCANCODE_END, false);
             pushKey(w, SDL_SCANCODE_X, false);
         },
         {chr(0x78, true), cmd(CMD_FAST_OFF), chr(0x78, false), key(HK_X, false)}},
        {"Alt+H held as a person does: the command and no letter", KMOD_LALT,
         [](Uint32 w) {
             pushWithModifier(w, SDL_SCANCODE_LALT, KMOD_LALT, SDL_SCANCODE_H, "h");
             // No modifiers are given explicitly here, since the default would take the Alt this
             // case has put into SDL's state. The a must come through as usual: the text
             // suppressed with Alt must not cost the next key its own.
             pushKey(w, SDL_SCANCODE_A, true, KMOD_NONE);
             pushText(w, "a");
             pushKey(w, SDL_SCANCODE_A, false, KMOD_NONE);
         },
         {key(HK_LALT, true), cmd(CMD_SCREENSHOT), key(HK_H, false), key(HK_LALT, false), key(HK_A, true),
          chr(0x61, true), chr(0x61, false), key(HK_A, false)}},
        {"Alt+U twice types nothing", KMOD_NONE,
         [](Uint32 w) { pushWithModifier(w, SDL_SCANCODE_RALT, KMOD_RALT, SDL_SCANCODE_U, "u", 2); },
         {key(HK_RALT, true), cmd(CMD_TOGGLE_MUTE), key(HK_U, false), cmd(CMD_TOGGLE_MUTE), key(HK_U, false),
          key(HK_RALT, false)}},
        // The whole tap is queued before the loop reads it: SDL's state then
        // says Alt is up, the events still say it was down.
        {"a quick tap counts by the events' own modifiers", KMOD_NONE,
         [](Uint32 w) {
             pushWithModifier(w, SDL_SCANCODE_LALT, KMOD_LALT, SDL_SCANCODE_H, "h");
             SDL_SetModState(KMOD_NONE);
         },
         {key(HK_LALT, true), cmd(CMD_SCREENSHOT), key(HK_H, false), key(HK_LALT, false)}},
        {"held Alt read from SDL's state alone is no hot key", KMOD_LALT,
         [](Uint32 w) { pushKey(w, SDL_SCANCODE_H, true, KMOD_NONE); },
         {key(HK_H, true)}},
        {"with Alt held a key without command types no text", KMOD_NONE,
         [](Uint32 w) {
             // The key has no command and passes as a plain key, but its text must still be
             // dropped because Alt was down when it was pressed.
             pushKey(w, SDL_SCANCODE_G, true, KMOD_LALT);
             pushText(w, "g");
             pushKey(w, SDL_SCANCODE_G, false, KMOD_LALT);
         },
         {key(HK_G, true), key(HK_G, false)}},
        // An input method may hand the text over after Alt has gone up.
        {"a command's text that comes late is dropped too", KMOD_NONE,
         [](Uint32 w) {
             pushKey(w, SDL_SCANCODE_LGUI, true, KMOD_LGUI);
             pushKey(w, SDL_SCANCODE_L, true, KMOD_LGUI);
             // The modifier goes up before the text arrives, so looking at the modifiers at that
             // moment is not enough: the loop has to remember how the key was pressed.
             pushKey(w, SDL_SCANCODE_LGUI, false, KMOD_NONE);
             pushText(w, "l");
             pushKey(w, SDL_SCANCODE_L, false, KMOD_NONE);
         },
         {key(HK_LWIN, true), cmd(CMD_LOAD_FILE), key(HK_LWIN, false), key(HK_L, false)}},
        {"text without a window still reaches the emulation", KMOD_NONE,
         [](Uint32) { pushText(0, "q"); },
         {chr(0x71, true, "null")}},
        {"events of a window SDL does not know are dropped", KMOD_NONE,
         [](Uint32 w) { pushKey(w + 1000, SDL_SCANCODE_A, true); pushWindowEvent(w + 1000, SDL_WINDOWEVENT_CLOSE); },
         {}},
        {"close and focus", KMOD_NONE,
         [](Uint32 w) {
             // Gaining the focus is reported as activation, and closing becomes the same command
             // as Alt+F10. Moving the window gives nothing.
             pushWindowEvent(w, SDL_WINDOWEVENT_FOCUS_GAINED);
             pushWindowEvent(w, SDL_WINDOWEVENT_CLOSE);
             pushWindowEvent(w, SDL_WINDOWEVENT_MOVED);
         },
         {"w activated", cmd(CMD_CLOSE_WINDOW)}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one window and one queue, so all that the last case left behind is
        // cleared before the next begins.
        calls.clear();
        frames = 0;
        palSetEventSink(&recordingSink); // drops a character left pending by the case before
        // SDL's poll sentinel, left behind by the quit that ended the case before.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // Must come before the events are made, since they pick up the modifiers at that moment.
        SDL_SetModState(c.modifiers);
        c.push(id);
        runQueued();
        EXPECT_EQ(calls, c.expected);
        // The quit is found while the queue is being read, so the pass ends before its frame step.
        EXPECT_EQ(frames, 0);
    }
}

// The codes sit on both sides of each gap in the table: 3 and 4, 101 and 102, 223 and 224, 231 and
// 232. Codes 49, 50 and 100 all lead to the backslash key. End and Pause are left out, because
// without modifiers they would arrive as commands.
TEST_F(EventLoopTest, ScanCodesAtTheTableEdges)
{
    const struct {
        int scanCode;
        HostKey key;
    } cases[] = {
        {3, HK_NONE},          {4, HK_A},          {49, HK_BACKSLASH}, {50, HK_BACKSLASH},
        {51, HK_SEMICOLON},    {99, HK_KP_PERIOD}, {100, HK_BACKSLASH}, {101, HK_MENU},
        {102, HK_NONE},        {223, HK_NONE},     {224, HK_LCTRL},    {225, HK_LSHIFT},
        {226, HK_LALT},        {227, HK_LWIN},     {228, HK_RCTRL},    {229, HK_RSHIFT},
        {230, HK_RALT},        {231, HK_RWIN},     {232, HK_NONE},     {39, HK_0},
        {40, HK_RETURN},       {58, HK_F1},        {69, HK_F12},       {83, HK_NUMLOCK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scanCode);
        calls.clear();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        pushKey(id, c.scanCode, true);
        runQueued();
        // A code without a host key is not swallowed: it still arrives, as HK_NONE with character
        // 0.
        EXPECT_EQ(calls, std::vector<std::string>{key(c.key, true)});
        EXPECT_EQ(hostKeyFromScanCode(c.scanCode), c.key);
    }
    // Codes below and far above the table must give HK_NONE as well and not be used as an index.
    EXPECT_EQ(hostKeyFromScanCode(-1), HK_NONE);
    EXPECT_EQ(hostKeyFromScanCode(100000), HK_NONE);
}

TEST_F(EventLoopTest, HotKeyTableMatchesTheCommandList)
{
    const struct {
        HostKey key;
        EmuCommand command;
    } listed[] = {
        {HK_A, CMD_DISK_A},           {HK_B, CMD_DISK_B},
        {HK_C, CMD_TOGGLE_COLOR_MODE}, {HK_D, CMD_DEBUG},
        {HK_E, CMD_LOAD_RAM_DISK},    {HK_F, CMD_TOGGLE_ALT_RENDERER},
        {HK_H, CMD_SCREENSHOT},       {HK_J, CMD_LAYOUT_JCUKEN},
        {HK_K, CMD_LAYOUT_SMART},     {HK_L, CMD_LOAD_FILE},
        {HK_M, CMD_MAXIMIZE},         {HK_N, CMD_TOGGLE_WIDE_SCREEN},
        {HK_P, CMD_TOGGLE_PAUSE},     {HK_Q, CMD_LAYOUT_QWERTY},
        {HK_R, CMD_TOGGLE_ASPECT},    {HK_S, CMD_TOGGLE_ANTIALIASING},
        {HK_U, CMD_TOGGLE_MUTE},      {HK_V, CMD_TOGGLE_VISIBLE_AREA},
        {HK_W, CMD_OPEN_TAPE},        {HK_X, CMD_QUIT},
        {HK_1, CMD_SCALE_1X},         {HK_2, CMD_SCALE_2X},
        {HK_3, CMD_SCALE_3X},         {HK_4, CMD_SCALE_4X},
        {HK_5, CMD_SCALE_5X},         {HK_6, CMD_SCALE_2X3},
        {HK_7, CMD_SCALE_3X5},        {HK_9, CMD_SCALE_FIT},
        {HK_0, CMD_SCALE_FIT_KEEP_AR}, {HK_RETURN, CMD_TOGGLE_FULLSCREEN},
        {HK_F1, CMD_SETTINGS},        {HK_F3, CMD_LOAD_AND_RUN},
        {HK_F8, CMD_RELOAD_PLATFORM}, {HK_F9, CMD_CHOOSE_PLATFORM},
        {HK_F10, CMD_CLOSE_WINDOW},   {HK_F11, CMD_RESET},
        {HK_F12, CMD_PLATFORM_SETTINGS},
    };
    // Goes through all host keys, not just the listed ones, so a key that gains a command by
    // mistake is caught too.
    for (int k = 0; k < hostKeyCount; ++k) {
        HostKey hk = static_cast<HostKey>(k);
        EmuCommand expected = CMD_NONE;
        for (const auto& entry : listed)
            if (entry.key == hk)
                expected = entry.command;
        SCOPED_TRACE(k);
        // The arguments are the key, whether it is pressed, and whether Alt is held. End and Pause
        // are not in the list, so with Alt they must give no command.
        EXPECT_EQ(translateHotKey(hk, true, true), expected);
        // These two have commands of their own without Alt: End turns fast mode on and Pause
        // toggles the pause.
        if (hk != HK_END && hk != HK_PAUSE) {
            EXPECT_EQ(translateHotKey(hk, true, false), CMD_NONE);
        }
        // The release of End turns fast mode off with or without Alt, so that Alt pressed in the
        // meantime cannot leave it running. No other release has a command.
        if (hk != HK_END) {
            EXPECT_EQ(translateHotKey(hk, false, true), CMD_NONE);
            EXPECT_EQ(translateHotKey(hk, false, false), CMD_NONE);
        }
    }
}

// The kinds are 0 for a left click, 1 for a left double click, 2 for the wheel turned away and 3
// for the rest of the wheel. A sideways turn has y = 0, which is not above zero, so it counts as
// 3. The right button gives nothing.
TEST_F(EventLoopTest, MouseClicksAndWheelGoToTheWindowWithThePointerPosition)
{
    pushButton(id, SDL_BUTTON_LEFT, 1, 10, 20);
    pushButton(id, SDL_BUTTON_LEFT, 2, 11, 21);
    pushButton(id, SDL_BUTTON_RIGHT, 1, 12, 22);
    pushWheel(id, 0, 1, 30, 40);  // away from the user
    pushWheel(id, 0, -1, 31, 41); // towards the user
    pushWheel(id, 1, 0, 32, 42);  // purely horizontal
    // Sent to an id no window has, so it must vanish without a click.
    pushWheel(id + 1000, 0, 1, 0, 0);
    runQueued();
    EXPECT_EQ(window->clicks, (std::vector<std::string>{"10,20 kind 0", "11,21 kind 1", "30,40 kind 2",
                                                        "31,41 kind 3", "32,42 kind 3"}));
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventLoopTest, ClickOnAWindowWithoutAHandlerDoesNothing)
{
    PlainWindow plain;
    pushButton(plain.getWindowId(), SDL_BUTTON_LEFT, 1, 5, 5);
    pushWheel(plain.getWindowId(), 0, 1, 5, 5);
    runQueued();
    // The fixture's window is open as well; its empty list shows that the events did not end up at
    // the wrong window.
    EXPECT_TRUE(window->clicks.empty());
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventLoopTest, DroppedFileGoesToItsWindow)
{
    SDL_Event event{};
    event.type = SDL_DROPFILE;
    event.drop.windowID = id;
    // With SDL 2 the receiver of a drop event frees its text with SDL's own allocator, so each
    // event needs a fresh copy made by SDL_strdup and not a literal.
    event.drop.file = SDL_strdup("/tmp/game.rk");
    SDL_PushEvent(&event);
    // Text drops and drops on unknown windows are released unused.
    event.type = SDL_DROPTEXT;
    event.drop.file = SDL_strdup("some text");
    SDL_PushEvent(&event);
    event.type = SDL_DROPFILE;
    // The struct is used again, since each push has copied it; only the type, the window and the
    // text change.
    event.drop.windowID = id + 1000;
    event.drop.file = SDL_strdup("/tmp/other.rk");
    SDL_PushEvent(&event);
    runQueued();
    EXPECT_EQ(calls, std::vector<std::string>{"w dropped /tmp/game.rk"});
}

// The quit stands before the key, so the loop must stop there and leave the key untouched for
// whoever reads the queue next.
TEST_F(EventLoopTest, QuitEndsThePassAndLeavesLaterEventsQueued)
{
    palPostQuit();
    pushKey(id, SDL_SCANCODE_A, true);
    palRunEventLoop();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(frames, 0);
    SDL_PumpEvents();
    // Only looks and takes nothing out: a count of 1 means the key press is still waiting.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN), 1);
}

// The first pass delivers the key and does its frame step, which posts the quit. The second pass
// meets that quit before its own step, so the count stays at 1.
TEST_F(EventLoopTest, EachPassEndsWithOneFrameStep)
{
    // The frame step of the first pass posts the quit that ends the second.
    static const PalEventSink quittingSink = {
        recordingSink.keyEvent, recordingSink.command, recordingSink.windowActivated, recordingSink.droppedFile,
        []() {
            ++frames;
            palPostQuit();
        },
    };
    // The sink is static because it stays set after the test body ends, until TearDown takes it
    // away.
    palSetEventSink(&quittingSink);
    pushKey(id, SDL_SCANCODE_A, true);
    palRunEventLoop();
    EXPECT_EQ(calls, std::vector<std::string>{key(HK_A, true)});
    EXPECT_EQ(frames, 1);
}

} // namespace
