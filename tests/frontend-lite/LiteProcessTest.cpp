// The real kadmi-lite, copied into a directory of its own beside fixture
// configuration files, run under SDL's dummy drivers.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

#include "support/ChildProcess.h"

extern char** environ;

namespace {

const char* const noMachinesOutput =
    "Error: platform configuration files not found!\n"
    "Files kadmi.conf etc. should be placed in the excecutable file directory.\n";

struct RunResult {
    int exitCode = -1; // -1: killed by a signal or not started
    std::string output;
};

class LiteProcess : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kadmi-lite-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        std::filesystem::path binary = std::filesystem::path(KADMI_BINARY_DIR) / "kadmi-lite";
        ASSERT_TRUE(std::filesystem::exists(binary)) << binary;
        std::filesystem::copy_file(binary, dir + "/kadmi-lite");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    void write(const std::string& name, const std::string& text) { std::ofstream(dir + "/" + name) << text; }

    // Runs the program with these arguments. With untilOutput, the program is
    // asked to quit (SIGTERM, which SDL turns into a quit event) once its
    // output holds that text; otherwise it must end by itself.
    RunResult run(const std::vector<std::string>& arguments, const std::optional<std::string>& untilOutput = {},
                  const std::map<std::string, std::string>& environment = {})
    {
        if (!untilOutput)
            return runUntil(arguments, nullptr, environment);
        std::string text = *untilOutput;
        return runUntil(arguments, [text](const std::string& output) { return output.find(text) != std::string::npos; },
                        environment);
    }

    // The same, asking the program to quit once ready(output so far) answers true.
    RunResult runUntil(const std::vector<std::string>& arguments, std::function<bool(const std::string&)> ready,
                       const std::map<std::string, std::string>& environment = {})
    {
        std::map<std::string, std::string> env{{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
        for (const auto& [key, value] : environment)
            env[key] = value;
        std::vector<std::string> args{dir + "/kadmi-lite"};
        args.insert(args.end(), arguments.begin(), arguments.end());
        int outputFd = -1;
        const pid_t child = spawnWithOutput(args, environmentWith(env), dir, false, &outputFd);
        RunResult result;
        if (!child) {
            ADD_FAILURE() << "cannot start " << args[0];
            return result;
        }

        using Clock = std::chrono::steady_clock;
        auto deadline = Clock::now() + std::chrono::seconds(60);
        bool asked = false;
        while (true) {
            pollfd fd{outputFd, POLLIN, 0};
            int polled = poll(&fd, 1, 100);
            if (polled > 0) {
                char buffer[4096];
                ssize_t count = read(outputFd, buffer, sizeof buffer);
                if (count <= 0)
                    break;
                result.output.append(buffer, static_cast<size_t>(count));
            }
            if (ready && !asked && ready(result.output)) {
                // Let the event loop run a few frames before it is asked to quit.
                usleep(300000);
                kill(child, SIGTERM);
                asked = true;
            }
            if (Clock::now() > deadline) {
                kill(child, SIGKILL);
                ADD_FAILURE() << "kadmi-lite did not end; output so far:\n" << result.output;
                break;
            }
        }
        close(outputFd);
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFEXITED(status))
            result.exitCode = WEXITSTATUS(status);
        return result;
    }

    std::string dir;
};

TEST_F(LiteProcess, WithoutMainFileItPrintsTheErrorAndExitsZero)
{
    RunResult result = run({});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, noMachinesOutput);
}

TEST_F(LiteProcess, HostStartUpFailureExitsOneBeforeReadingAnything)
{
    write("kadmi.conf", "emulation.noSuchProperty = 1\n");
    RunResult result = run({}, {}, {{"SDL_VIDEODRIVER", "nonexistent"}});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, "");
}

TEST_F(LiteProcess, MachineWhoseFileBuildsNoWindowEndsWithTheError)
{
    write("kadmi.conf", "emulation.frequency = 16000000\n"
                        "config.addPlatform = Missing, missing.conf, missing, m\n"
                        "emulation.runPlatform = missing\n");
    RunResult result = run({});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, noMachinesOutput);
}

// Two test machines; each one's file reports a failed assignment, so the
// output tells which machine files were read.
class LiteMachines : public LiteProcess {
protected:
    void SetUp() override
    {
        LiteProcess::SetUp();
        write("alpha.conf", "EmuWindow window\nwindow.caption = Alpha\nwindow.alphaWasRead = 1\n");
        write("beta.conf", "EmuWindow window\nwindow.caption = Beta\nwindow.betaWasRead = 1\n");
        write("kadmi.conf", "emulation.frequency = 16000000\n"
                            "config.addPlatform = Alpha, alpha.conf, alpha, a\n"
                            "config.addPlatform = Beta, beta.conf, beta, b\n"
                            "config.addExtention = alf, alpha\n"
                            "emulation.processCmdLine = yes\n"
                            "emulation.runPlatform = beta\n");
    }

    // Runs until the machine is up, then quits it; answers which ran.
    std::string machineRun(const std::vector<std::string>& arguments)
    {
        RunResult result = run(arguments, "WasRead");
        EXPECT_EQ(result.exitCode, 0) << result.output;
        bool alpha = result.output.find("alpha.window.alphaWasRead") != std::string::npos;
        bool beta = result.output.find("beta.window.betaWasRead") != std::string::npos;
        EXPECT_EQ(result.output.find("platform configuration files not found"), std::string::npos);
        return alpha && beta ? "both" : alpha ? "alpha" : beta ? "beta" : "none";
    }
};

TEST_F(LiteMachines, MainFileNamesTheMachineToRun)
{
    EXPECT_EQ(machineRun({}), "beta");
}

TEST_F(LiteMachines, CommandLineChoosesTheMachine)
{
    const struct {
        std::vector<std::string> arguments;
        const char* machine;
    } cases[] = {
        {{"-a"}, "alpha"},
        {{"game.ALF"}, "alpha"},
        {{"-l", "game.alf"}, "alpha"},
        {{"-a", "-b"}, "alpha"},
        // A later entry's option as the first argument overrides.
        {{"-b", "-a"}, "beta"},
        {{"game.txt"}, "beta"},
        {{"-x"}, "beta"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& a : c.arguments)
            line += a + " ";
        EXPECT_EQ(machineRun(c.arguments), c.machine) << line;
    }
}

// A machine with a program loader, and files that are no program files:
// each gets the loader's or the reader's message, and the program runs on.
class LiteHostileFiles : public LiteProcess {
protected:
    void SetUp() override
    {
        LiteProcess::SetUp();
        write("alpha.conf", "EmuWindow window\n"
                            "Ram ram = 0x100\n"
                            "AddrSpace bus\n"
                            "bus.range = &ram, 0, 0xFF\n"
                            "RkFileLoader loader\n"
                            "loader.addrSpace = &bus\n"
                            "window.alphaWasRead = 1\n");
        ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
    }
    void mainFile(const std::string& extra)
    {
        write("kadmi.conf", "emulation.frequency = 16000000\n"
                            "config.addPlatform = Alpha, alpha.conf, alpha, a\n" + extra +
                            "emulation.processCmdLine = yes\n"
                            "emulation.runPlatform = alpha\n");
    }
};

TEST_F(LiteHostileFiles, AFifoIsRefusedInsteadOfWaitedFor)
{
    // Opening a FIFO without a writer would block the program for ever.
    mainFile("include fifo\n");
    RunResult result = run({"-a", "fifo"}, "Error loading file");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("File kadmi.conf, line 3 : error: fifo is not a regular file, ignoring\n"),
              std::string::npos) << result.output;
    EXPECT_NE(result.output.find("alpha.window.alphaWasRead"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("Error loading file: fifo\n"), std::string::npos) << result.output;
}

TEST_F(LiteHostileFiles, ControlCharactersOfAFileNameAreSpeltOut)
{
    mainFile("");
    RunResult result = run({"-a", "title\x1B]0;owned\x07\x1B[2J.rk"}, "Error loading file");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("Error loading file: title\\x1B]0;owned\\x07\\x1B[2J.rk\n"), std::string::npos)
        << result.output;
    EXPECT_EQ(result.output.find('\x1B'), std::string::npos);
}

TEST_F(LiteMachines, WhatTheCommandLineDoesNotUnderstandIsLogged)
{
    RunResult result = run({"--frobnicate", "FILE.zz"}, "WasRead");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("Command line: unknown option \"--frobnicate\" (machine options: -a, -b;"),
              std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("Command line: no machine takes the file \"FILE.zz\" by its extension; it is not "
                                 "loaded (name the machine with one of its options: -a, -b)"),
              std::string::npos)
        << result.output;
}

TEST_F(LiteMachines, AClosedOutputPipeDoesNotKillTheProgram)
{
    // The first log line goes into a pipe whose reader is gone.
    write("kadmi.conf", "emulation.frequency = 16000000\nemulation.noSuchProperty = 1\n");
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    close(output[0]);
    std::string program = dir + "/kadmi-lite";
    char* argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    std::vector<std::string> envStrings{"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("SDL_", 0) != 0)
            envStrings.push_back(*e);
    std::vector<char*> envp;
    for (std::string& e : envStrings)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}


#ifdef KADMI_TEST_X11
// The window title is the host's: seen only on a real display, here a
// virtual one (Xvfb), where the window manager's name of the window is read.
} // namespace

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>

#include "host/ScreenshotFile.h"
#include "support/VirtualDisplay.h"

namespace {

// The first window (depth first) whose title matches, or 0.
Window windowWhere(Display* display, Window window, const std::function<bool(const std::string&)>& matches)
{
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        bool match = matches(name);
        XFree(name);
        if (match)
            return window;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i)
        found = windowWhere(display, children[i], matches);
    if (children)
        XFree(children);
    return found;
}

// The first window with this title, or 0.
Window windowNamed(Display* display, Window window, const std::string& title)
{
    return windowWhere(display, window, [&](const std::string& name) { return name == title; });
}

// A virtual display for one test; skipped without Xvfb (failed under CI).
class LiteOnDisplay : public LiteMachines {
protected:
    void SetUp() override
    {
        LiteMachines::SetUp();
        ASSERT_NO_FATAL_FAILURE(virtualDisplay.start("800x600x24"));
        if (IsSkipped())
            return;
        display = virtualDisplay.display;
    }

    // Runs the program on the display; act is called with its window once
    // the window is up, and the program must then end by itself. The window
    // may be named before it takes input, so act is repeated every half
    // second while the window lasts.
    RunResult runOnDisplay(const std::string& title, const std::function<void(Window)>& act)
    {
        using Clock = std::chrono::steady_clock;
        auto nextAct = Clock::now();
        auto deadline = Clock::now() + std::chrono::seconds(30);
        return runUntil(
            {},
            [&](const std::string&) {
                if (Clock::now() >= nextAct) {
                    if (Window window = windowNamed(display, DefaultRootWindow(display), title)) {
                        act(window);
                        XSync(display, False);
                        nextAct = Clock::now() + std::chrono::milliseconds(500);
                    }
                }
                // Ended by SIGTERM only when it did not end by itself in time.
                return std::chrono::steady_clock::now() > deadline;
            },
            displayEnvironment());
    }

    // The program on the virtual display; its libraries keep memory of their
    // own to the end, so leaks are not checked there.
    std::map<std::string, std::string> displayEnvironment() const
    {
        return {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", virtualDisplay.name}, {"ASAN_OPTIONS", "detect_leaks=0"}};
    }

    VirtualDisplay virtualDisplay;
    Display* display = nullptr;
};

TEST_F(LiteOnDisplay, WindowTitleIsTheLiteVersionAndTheCaption)
{
    bool titled = false;
    RunResult result = runUntil(
        {},
        [&](const std::string&) {
            titled = titled || windowNamed(display, DefaultRootWindow(display), "Kadmi " KADMI_VERSION "/lite: Beta");
            return titled;
        },
        displayEnvironment());
    EXPECT_TRUE(titled) << result.output;
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

TEST_F(LiteOnDisplay, ClosingTheLastWindowEndsTheProgram)
{
    auto started = std::chrono::steady_clock::now();
    RunResult result = runOnDisplay("Kadmi " KADMI_VERSION "/lite: Beta", [&](Window window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
    });
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(25)) << "it did not end by itself";
}

TEST_F(LiteOnDisplay, AltXEndsTheProgram)
{
    auto started = std::chrono::steady_clock::now();
    RunResult result = runOnDisplay("Kadmi " KADMI_VERSION "/lite: Beta", [&](Window window) {
        virtualDisplay.focus(window);
        auto key = [&](KeySym symbol, unsigned state) { virtualDisplay.sendKey(window, symbol, KeyPress, state); };
        key(XK_Alt_L, 0);
        key(XK_x, Mod1Mask);
    });
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(25)) << "it did not end by itself";
}


// The RK-86 on the display with keys pressed through the X server itself
// (XTest), as a person presses them: the server keeps their state and puts
// the modifiers into every event. Screenshots go where a stand-in chooser
// says, a new file each time.
class KeysOnDisplay : public LiteOnDisplay {
protected:
    void SetUp() override
    {
        LiteOnDisplay::SetUp();
        if (testing::Test::IsSkipped() || testing::Test::HasFatalFailure())
            return;
        int event = 0, error = 0, major = 0, minor = 0;
        ASSERT_TRUE(XTestQueryExtension(display, &event, &error, &major, &minor)) << "no XTest on the display";
        // The screenshot dialog: a chooser that names a new file each time.
        std::filesystem::create_directories(dir + "/bin");
        std::filesystem::create_directories(dir + "/shots");
        std::ofstream(dir + "/bin/zenity") << "#!/bin/sh\n"
                                              "n=$(cat \"$0.count\" 2>/dev/null || echo 0)\n"
                                              "echo $((n + 1)) > \"$0.count\"\n"
                                              "echo \"" << dir << "/shots/shot$n.bmp\"\n";
        std::filesystem::permissions(dir + "/bin/zenity", std::filesystem::perms::owner_all);
        installRk86();
    }

    // The shipped configuration with the real monitor ROM and font.
    void installRk86()
    {
        const std::filesystem::path rk86Data = std::filesystem::path(KADMI_TESTDATA_DIR) / "rk86";
        for (const char* name : {"mon32.bin", "rk_font.bin"}) {
            if (!std::filesystem::exists(rk86Data / name)) {
                if (std::getenv("CI"))
                    FAIL() << "test data missing: " << rk86Data / name;
                GTEST_SKIP() << "RK-86 test data not found";
            }
        }
        std::filesystem::path programData(KADMI_BINARY_DIR);
        std::filesystem::create_directories(dir + "/rk86");
        std::filesystem::copy_file(programData / "kadmi.conf", dir + "/kadmi.conf",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(programData / "rk86" / "rk86.conf", dir + "/rk86/rk86.conf");
        for (const char* name : {"mon32.bin", "rk_font.bin"})
            std::filesystem::copy_file(rk86Data / name, dir + "/rk86/" + name);
    }

    std::map<std::string, std::string> environment() const
    {
        std::map<std::string, std::string> env = displayEnvironment();
        const char* path = std::getenv("PATH");
        env["PATH"] = dir + "/bin:" + (path ? path : "/usr/bin:/bin");
        return env;
    }

    // Runs the program; once its window (title starting with titleStart) is
    // up and has had settleMs to start, it gets the keyboard focus, act
    // presses keys, and the program is asked to quit.
    RunResult runWithKeys(const std::string& titleStart, int settleMs, const std::function<void()>& act)
    {
        bool done = false;
        return runUntil(
            {},
            [&](const std::string&) {
                if (done)
                    return true;
                Window window = windowWhere(display, DefaultRootWindow(display),
                                            [&](const std::string& name) { return name.rfind(titleStart, 0) == 0; });
                if (!window)
                    return false;
                usleep(settleMs * 1000);
                XSetInputFocus(display, window, RevertToParent, CurrentTime);
                XSync(display, False);
                usleep(200000);
                act();
                done = true;
                return true;
            },
            environment());
    }

    void key(KeySym symbol, bool down)
    {
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), down ? True : False, CurrentTime);
    }
    void pause(int ms)
    {
        XSync(display, False);
        usleep(ms * 1000);
    }
    // Alt+key with no time between the four events: the whole tap is queued
    // before the program reads any of it.
    void tapWithAlt(KeySym symbol)
    {
        key(XK_Alt_L, true);
        key(symbol, true);
        key(symbol, false);
        key(XK_Alt_L, false);
        pause(400);
    }
    // Alt+key as a person holds it: Alt down, the key down, about 100 ms, the
    // key up, Alt up.
    void holdWithAlt(KeySym symbol)
    {
        key(XK_Alt_L, true);
        pause(60);
        key(symbol, true);
        pause(100);
        key(symbol, false);
        pause(60);
        key(XK_Alt_L, false);
        pause(400);
    }
    void type(const std::vector<KeySym>& symbols)
    {
        for (KeySym symbol : symbols) {
            key(symbol, true);
            pause(100);
            key(symbol, false);
            pause(150);
        }
    }

    std::vector<std::string> shots() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir + "/shots"))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(KeysOnDisplay, QuickAltHTapsEachWriteAScreenshot)
{
    RunResult result = runWithKeys("Kadmi " KADMI_VERSION "/lite: ", 1000, [&]() {
        for (int i = 0; i < 5; ++i)
            tapWithAlt(XK_h);
        pause(300);
    });
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(shots(), (std::vector<std::string>{"shot0.bmp", "shot1.bmp", "shot2.bmp", "shot3.bmp", "shot4.bmp"}))
        << result.output;
}

// Rows of a screenshot that hold lit pixels, as runs [first, last].
std::vector<std::pair<int, int>> litBands(const ScreenshotImage& shot)
{
    std::vector<std::pair<int, int>> bands;
    for (int y = 0; y < shot.height; ++y) {
        bool lit = false;
        for (int x = 0; x < shot.width && !lit; ++x)
            lit = shot.at(x, y) != 0;
        if (!lit)
            continue;
        if (!bands.empty() && bands.back().second == y - 1)
            bands.back().second = y;
        else
            bands.push_back({y, y});
    }
    return bands;
}

bool sameRows(const ScreenshotImage& a, int aFrom, const ScreenshotImage& b, int bFrom, int count)
{
    if (a.width != b.width || aFrom + count > a.height || bFrom + count > b.height)
        return false;
    return std::equal(a.pixels.begin() + static_cast<ptrdiff_t>(aFrom) * a.width,
                      a.pixels.begin() + static_cast<ptrdiff_t>(aFrom + count) * a.width,
                      b.pixels.begin() + static_cast<ptrdiff_t>(bFrom) * b.width);
}

TEST_F(KeysOnDisplay, Rk86MonitorTakesCommandsAfterAHeldAltHAndShowsNoStrayLetter)
{
    // The monitor's "D" with no address dumps one byte: a line of its own
    // under the command. The same command before and after the held Alt+H
    // must show the same two lines, one pair under the other.
    RunResult result = runWithKeys("Kadmi " KADMI_VERSION "/lite: ", 2000, [&]() {
        type({XK_d, XK_Return});
        pause(500);
        holdWithAlt(XK_h); // shot0: the first command and its answer
        holdWithAlt(XK_h); // shot1
        type({XK_d, XK_Return});
        pause(500);
        holdWithAlt(XK_h); // shot2: both commands
        pause(300);
    });
    EXPECT_EQ(result.exitCode, 0) << result.output;
    ASSERT_EQ(shots(), (std::vector<std::string>{"shot0.bmp", "shot1.bmp", "shot2.bmp"})) << result.output;
    ScreenshotImage before, after;
    ASSERT_TRUE(loadScreenshot(dir + "/shots/shot0.bmp", before));
    ASSERT_TRUE(loadScreenshot(dir + "/shots/shot2.bmp", after));
    // Greeting, command, answer, prompt.
    std::vector<std::pair<int, int>> bands = litBands(before);
    ASSERT_GE(bands.size(), 4u);
    const int first = bands[1].first;
    const int count = bands[2].second + 1 - first;
    const int twoRows = 2 * (bands[2].first - bands[1].first);
    EXPECT_TRUE(sameRows(before, first, after, first, count)) << "the first command changed";
    EXPECT_TRUE(sameRows(before, first, after, first + twoRows, count))
        << "the command typed after the held Alt+H does not show as the first one did";
}
#endif

} // namespace
