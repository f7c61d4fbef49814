// The real kadmi on a virtual display of its own (Xvfb), with the RK-86 of
// the shipped configuration and its real monitor ROM and font: the chooser is
// answered with keys as a user would, and the machines' windows are looked at.
#include <gtest/gtest.h>

#ifdef KADMI_TEST_X11

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "FileText.h"
#include "core/ScratchDir.h"
#include "support/ChildProcess.h"
#include "support/VirtualDisplay.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* const chooserTitle = "Choose platform";
const char* const settingsTitle = "Kadmi Configuration";
const char* const rk86Title = "Kadmi " KADMI_VERSION ": Радио-86РК";

std::filesystem::path testData(const std::string& name)
{
    return std::filesystem::path(KADMI_TESTDATA_DIR) / "rk86" / name;
}

// The window's title as the window manager reads it: the UTF-8 name first.
std::string windowTitle(Display* display, Window window)
{
    Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
        return title;
    }
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

// Every mapped window (depth first) with this title.
void windowsTitled(Display* display, Window window, const std::string& title, std::vector<Window>& found)
{
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable &&
        windowTitle(display, window) == title)
        found.push_back(window);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return;
    for (unsigned i = 0; i < count; ++i)
        windowsTitled(display, children[i], title, found);
    if (children)
        XFree(children);
}

class FullProcess : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"mon32.bin", "rk_font.bin"}) {
            if (!std::filesystem::exists(testData(name))) {
                if (std::getenv("CI"))
                    FAIL() << "test data missing: " << testData(name);
                GTEST_SKIP() << "RK-86 test data not found in " << KADMI_TESTDATA_DIR;
            }
        }
        // Two machine windows side by side.
        ASSERT_NO_FATAL_FAILURE(virtualDisplay.start("1800x700x24"));
        if (IsSkipped())
            return;
        display = virtualDisplay.display;
        makeProgramDirectory();
    }

    void TearDown() override { stopProgram(); }

    void makeProgramDirectory()
    {
        dir = scratch.path;
        std::filesystem::path bin(KADMI_BINARY_DIR);
        std::filesystem::create_directories(dir / "rk86");
        std::filesystem::copy_file(bin / "kadmi", dir / "kadmi");
        std::filesystem::copy_file(bin / "kadmi.conf", dir / "kadmi.conf");
        std::filesystem::copy_file(bin / "rk86" / "rk86.conf", dir / "rk86" / "rk86.conf");
        std::filesystem::copy(bin / "common", dir / "common");
        std::filesystem::copy_file(testData("mon32.bin"), dir / "rk86" / "mon32.bin");
        std::filesystem::copy_file(testData("rk_font.bin"), dir / "rk86" / "rk_font.bin");
    }

    // Starts kadmi from its directory; its standard output and error are kept.
    void startProgram(std::map<std::string, std::string> environment = {})
    {
        std::map<std::string, std::string> env{{"DISPLAY", virtualDisplay.name},
                                               {"SDL_VIDEODRIVER", "x11"},
                                               {"SDL_AUDIODRIVER", "dummy"},
                                               // Keys sent to a window come as core X events,
                                               // which GDK reads only in this mode.
                                               {"GDK_CORE_DEVICE_EVENTS", "1"},
                                               // The toolkit's libraries keep memory of their own to the end.
                                               {"ASAN_OPTIONS", "detect_leaks=0"}};
        for (const auto& [key, value] : environment)
            env[key] = value;
        started = Clock::now();
        child = spawnWithOutput({(dir / "kadmi").string()}, environmentWith(env), dir.string(), true, &outputFd);
        ASSERT_NE(child, 0) << "cannot start kadmi";
        fcntl(outputFd, F_SETFL, O_NONBLOCK);
    }

    void readOutput()
    {
        char buffer[4096];
        ssize_t count;
        while (outputFd >= 0 && (count = read(outputFd, buffer, sizeof buffer)) > 0)
            output.append(buffer, static_cast<size_t>(count));
    }

    // Alt+X until the program ends (a window may be named before it takes
    // keys); its exit status, -1 when it did not end.
    int quitWithAltX(Window window)
    {
        for (int tries = 0; tries < 20; ++tries) {
            altKey(window, XK_x);
            int status = waitForExit(std::chrono::milliseconds(1000));
            if (status != -1 || !child)
                return status;
        }
        return -1;
    }

    // Waits for the program to end by itself; its exit status, -1 when it did not.
    int waitForExit(std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            readOutput();
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child) {
                child = 0;
                readOutput();
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            usleep(20000);
        }
        return -1;
    }

    void stopProgram()
    {
        if (child) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            child = 0;
        }
        if (outputFd >= 0) {
            close(outputFd);
            outputFd = -1;
        }
    }

    std::vector<Window> windows(const std::string& title)
    {
        std::vector<Window> found;
        windowsTitled(display, DefaultRootWindow(display), title, found);
        return found;
    }

    // Waits until count windows with this title are up (the first, when
    // count is 1); 0 when they did not come.
    Window waitForWindows(const std::string& title, size_t count = 1,
                          std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            readOutput();
            std::vector<Window> found = windows(title);
            if (found.size() >= count)
                return found.front();
            usleep(20000);
        }
        return 0;
    }

    Window windowsCame(const std::string& title, size_t count = 1)
    {
        Window found = waitForWindows(title, count);
        if (!found)
            ADD_FAILURE() << "no " << count << " windows \"" << title << "\"; output:\n" << output;
        return found;
    }

    // Alt+F9 in the machine's window until the chooser is up (a busy machine
    // may take the window's focus late and miss the first).
    bool chooserOpensOnAltF9(Window machine)
    {
        for (int tries = 0; tries < 5; ++tries) {
            altKey(machine, XK_F9);
            if (waitForWindows(chooserTitle, 1, std::chrono::seconds(4)))
                return true;
        }
        return false;
    }

    void key(Window window, KeySym symbol, unsigned state = 0)
    {
        virtualDisplay.sendKey(window, symbol, KeyPress, state);
        virtualDisplay.sendKey(window, symbol, KeyRelease, state);
        XSync(display, False);
        usleep(100000);
    }

    // A key pressed while Alt is held, as the emulator's hot keys are. SDL
    // takes a window's focus a little after it is told of it, and drops keys
    // that come before.
    void altKey(Window window, KeySym symbol)
    {
        virtualDisplay.focus(window);
        XSync(display, False);
        usleep(400000);
        virtualDisplay.sendKey(window, XK_Alt_L, KeyPress);
        key(window, symbol, Mod1Mask);
        virtualDisplay.sendKey(window, XK_Alt_L, KeyRelease, Mod1Mask);
        XSync(display, False);
    }

    struct Stroke {
        KeySym symbol;
        unsigned state = 0; // the modifiers held
    };

    // Types into the dialog with this title once it is up and has been told
    // it has the focus.
    void typeInto(const std::string& title, const std::vector<Stroke>& strokes)
    {
        Window dialog = windowsCame(title);
        ASSERT_NE(dialog, 0u);
        // The dialog may be mapped before it takes keys.
        usleep(300000);
        virtualDisplay.focus(dialog);
        XSync(display, False);
        usleep(200000);
        for (const Stroke& stroke : strokes)
            key(dialog, stroke.symbol, stroke.state);
    }

    // Answers the chooser that is up with these keys.
    void answerChooser(const std::vector<KeySym>& keys)
    {
        std::vector<Stroke> strokes;
        for (KeySym symbol : keys)
            strokes.push_back({symbol});
        typeInto(chooserTitle, strokes);
    }

    // Waits until the window with this title has this size (a change of
    // style may give it a new window); false when it did not come to it.
    bool comesToSize(const std::string& title, int width, int height)
    {
        auto deadline = Clock::now() + std::chrono::seconds(20);
        XWindowAttributes attributes{};
        while (Clock::now() < deadline) {
            readOutput();
            for (Window window : windows(title))
                if (XGetWindowAttributes(display, window, &attributes) && attributes.width == width &&
                    attributes.height == height)
                    return true;
            usleep(50000);
        }
        ADD_FAILURE() << "the window is " << attributes.width << " x " << attributes.height << ", not " << width
                      << " x " << height;
        return false;
    }

    // How many pixels of the window are lit; the monitor's greeting lights some.
    int litPixels(Window window)
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, window, &attributes))
            return 0;
        XImage* image =
            XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
        if (!image)
            return 0;
        int lit = 0;
        for (int y = 0; y < attributes.height; ++y)
            for (int x = 0; x < attributes.width; ++x)
                if ((XGetPixel(image, x, y) & 0xFFFFFF) > 0x404040)
                    ++lit;
        XDestroyImage(image);
        return lit;
    }

    // Waits until the machine in the window shows something.
    bool showsTheMonitor(Window window)
    {
        auto deadline = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < deadline) {
            readOutput();
            if (litPixels(window) > 200)
                return true;
            usleep(100000);
        }
        return false;
    }

    ScratchDir scratch;
    VirtualDisplay virtualDisplay;
    std::filesystem::path dir;
    Display* display = nullptr;
    pid_t child = 0;
    int outputFd = -1;
    std::string output;
    Clock::time_point started;
};

TEST_F(FullProcess, ChooserStartsTheMachineAndAltF9OpensASecondBesideIt)
{
    startProgram();
    Window chooser = windowsCame(chooserTitle);
    ASSERT_NE(chooser, 0u);
    auto toChooser = Clock::now() - started;
    std::cout << "first window after "
              << std::chrono::duration_cast<std::chrono::milliseconds>(toChooser).count() << " ms\n";
    EXPECT_TRUE(windows(rk86Title).empty()) << "no machine before the choice";

    // The preselected first entry; the default box is left unticked.
    answerChooser({XK_Tab, XK_Tab, XK_space, XK_Return});
    Window machine = windowsCame(rk86Title);
    ASSERT_NE(machine, 0u);
    EXPECT_TRUE(showsTheMonitor(machine)) << output;
    EXPECT_FALSE(std::filesystem::exists(dir / "kadmi.run")) << "the default box was cleared";

    // Alt+F9, and the choice in a new window: Tab to "Открыть в новом окне".
    ASSERT_TRUE(chooserOpensOnAltF9(machine)) << output;
    answerChooser({XK_Tab, XK_space, XK_Return});
    ASSERT_NE(windowsCame(rk86Title, 2), 0u);
    // Side by side, so that neither hides the other.
    std::vector<Window> machines = windows(rk86Title);
    ASSERT_EQ(machines.size(), 2u);
    for (size_t i = 0; i < machines.size(); ++i)
        XMoveWindow(display, machines[i], static_cast<int>(i) * 900, 0);
    XSync(display, False);
    for (Window w : machines)
        EXPECT_TRUE(showsTheMonitor(w));

    EXPECT_EQ(quitWithAltX(machine), 0) << output;
}

TEST_F(FullProcess, TheDefaultChosenAtStartUpStartsWithoutAskingNextTime)
{
    startProgram();
    answerChooser({XK_Return});
    Window machine = windowsCame(rk86Title);
    ASSERT_NE(machine, 0u);
    std::ifstream runFile(dir / "kadmi.run", std::ios::binary);
    std::stringstream text;
    text << runFile.rdbuf();
    EXPECT_EQ(text.str(), "emulation.runPlatform = rk86");
    ASSERT_EQ(quitWithAltX(machine), 0) << output;

    output.clear();
    startProgram();
    machine = windowsCame(rk86Title);
    ASSERT_NE(machine, 0u);
    EXPECT_TRUE(windows(chooserTitle).empty());
    EXPECT_TRUE(showsTheMonitor(machine));
    EXPECT_EQ(quitWithAltX(machine), 0) << output;
}

// The RK-86's picture: 420 x 288 pixels of the visible area, twice that
// at 2x with the aspect left as it is.
TEST_F(FullProcess, ASettingSavedInTheSettingsWindowIsInForceAtTheNextStart)
{
    std::ofstream(dir / "kadmi.run", std::ios::binary) << "emulation.runPlatform = rk86";
    startProgram();
    Window machine = windowsCame(rk86Title);
    ASSERT_NE(machine, 0u);
    ASSERT_TRUE(showsTheMonitor(machine)) << output;
    ASSERT_TRUE(comesToSize(rk86Title, 864, 600)) << "the shipped window";

    // Alt+1: the picture at 1x in a window of its size, which the settings
    // window reads back.
    altKey(machine, XK_1);
    ASSERT_TRUE(comesToSize(rk86Title, 420, 288)) << output;
    machine = windowsCame(rk86Title);

    // Alt+F12 opens the settings at the machine's page, the focus on the
    // notebook. Shift+Tab reaches the Save box (the last stop) and Space
    // ticks it; Tab twice comes round to the first group (Масштаб), Down and
    // Space choose its next item, 2x, and Enter presses Ok.
    altKey(machine, XK_F12);
    ASSERT_NO_FATAL_FAILURE(typeInto(settingsTitle, {{XK_Tab, ShiftMask},
                                                     {XK_space},
                                                     {XK_Tab},
                                                     {XK_Tab},
                                                     {XK_Down},
                                                     {XK_space},
                                                     {XK_Return}}));
    ASSERT_TRUE(comesToSize(rk86Title, 840, 576)) << output;
    EXPECT_TRUE(windows(settingsTitle).empty()) << "Ok hides the window";
    EXPECT_EQ(fileText(dir / "rk86" / "rk86.opt"), std::optional<std::string>("window.frameScale = 2x\n"
                                                    "window.windowStyle = autosize\n"
                                                    "window.aspectCorrection = no\n"
                                                    "window.wideScreen = no\n"
                                                    "window.antialiasing = no\n"
                                                    "kbdLayout.layout = smart\n"
                                                    "renderer.colorMode = mono\n"
                                                    "renderer.visibleArea = yes\n"
                                                    "loader.allowMultiblock = no\n"));
    ASSERT_EQ(quitWithAltX(machine), 0) << output;

    output.clear();
    startProgram();
    machine = windowsCame(rk86Title);
    ASSERT_NE(machine, 0u);
    EXPECT_TRUE(showsTheMonitor(machine));
    EXPECT_TRUE(comesToSize(rk86Title, 840, 576)) << "the saved scale";
    EXPECT_EQ(quitWithAltX(machine), 0) << output;
}

TEST_F(FullProcess, WithoutADisplayItSaysSoAndExitsOne)
{
    startProgram({{"DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}, {"WAYLAND_DISPLAY", ""}});
    EXPECT_EQ(waitForExit(), 1);
    EXPECT_NE(output.find("kadmi: no display"), std::string::npos) << output;
}

} // namespace

#endif
