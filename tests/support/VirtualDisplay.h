#pragma once
// An X display of a test's own (Xvfb), so that real windows can be found,
// looked at and sent keys without touching any other test's. Header only:
// the tests that use it link X11. A test without Xvfb skips, or fails under CI.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

extern char** environ;

class VirtualDisplay {
public:
    VirtualDisplay() = default;
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay()
    {
        if (display)
            XCloseDisplay(display);
        if (server) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
    }

    // Starts the server with a screen of this size ("800x600x24"); call it
    // with ASSERT_NO_FATAL_FAILURE and stop the test when skipped().
    void start(const std::string& screen)
    {
        if (system("command -v Xvfb >/dev/null 2>&1") != 0) {
            if (std::getenv("CI"))
                FAIL() << "Xvfb is needed for the tests on a display";
            GTEST_SKIP() << "no Xvfb";
        }
        int displayPipe[2];
        ASSERT_EQ(pipe(displayPipe), 0);
        std::string fd = std::to_string(displayPipe[1]);
        const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                              nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        ASSERT_EQ(posix_spawnp(&server, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        close(displayPipe[1]);
        std::string number;
        char c;
        pollfd wait{displayPipe[0], POLLIN, 0};
        while (poll(&wait, 1, 10000) > 0 && read(displayPipe[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(displayPipe[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb gave no display";
        name = ":" + number;
        display = XOpenDisplay(name.c_str());
        ASSERT_NE(display, nullptr);
        // A window that goes between finding it and sending to it is no fault.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }

    // No window manager gives the focus here, so the window is told it has it.
    void focus(Window window) const
    {
        XEvent event{};
        event.xfocus.type = FocusIn;
        event.xfocus.window = window;
        event.xfocus.mode = NotifyNormal;
        event.xfocus.detail = NotifyNonlinear;
        XSendEvent(display, window, False, FocusChangeMask, &event);
    }

    // One key event (KeyPress or KeyRelease) with these modifiers held.
    void sendKey(Window window, KeySym symbol, int type, unsigned state = 0) const
    {
        XEvent event{};
        event.xkey.type = type;
        event.xkey.window = window;
        event.xkey.root = DefaultRootWindow(display);
        event.xkey.same_screen = True;
        event.xkey.state = state;
        event.xkey.time = CurrentTime;
        event.xkey.keycode = XKeysymToKeycode(display, symbol);
        XSendEvent(display, window, False, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    }

    std::string name; // ":N", for DISPLAY
    Display* display = nullptr;

private:
    pid_t server = 0;
};
