#pragma once
// A real X server for tests that need the SDL x11 driver: an Xvfb started for
// the test, and a reader of the screenshots taken in it.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"

// Starts "Xvfb -displayfd" and learns the display it took; stops it at the end.
// It must not reset when its last client goes: a switch of full screen closes
// the window system's connection and opens it again.
class Xvfb {
public:
    Xvfb() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            // The server goes with the test, however the test ends.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(fds[0]);
            int devnull = open("/dev/null", O_WRONLY);
            if (devnull >= 0) {
                dup2(devnull, 1);
                dup2(devnull, 2);
            }
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            return;
        }
        char buffer[32] = {};
        ssize_t n = 0, got;
        while (n < static_cast<ssize_t>(sizeof buffer) - 1 && (got = read(fds[0], buffer + n, sizeof buffer - 1 - n)) > 0) {
            n += got;
            if (buffer[n - 1] == '\n') break;
        }
        close(fds[0]);
        std::string number(buffer, static_cast<size_t>(n > 0 ? n : 0));
        number = number.substr(0, number.find_first_not_of("0123456789"));
        if (!number.empty()) display_ = ":" + number;
    }
    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// Pixel (x, y) from the top-left of a 32-bit BMP file's bytes, as ARGB.
inline uint32_t BmpPixel(const std::string& bmp, int x, int y) {
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bmp[at + static_cast<size_t>(i)]);
        return v;
    };
    int w = static_cast<int>(u32(18)), h = static_cast<int>(u32(22));
    return u32(u32(10) + static_cast<size_t>((h - 1 - y) * w + x) * 4);
}

// Runs body on a fresh Xvfb with SDL's x11 driver, in a child: the X and GL
// libraries keep allocations to the end of the process, which the leak checker
// would blame on the test. serverStarted is false where no X server can run.
struct RealWindowRun {
    bool serverStarted = false;
    ChildResult child;
};

inline RealWindowRun RunInRealWindow(const std::function<void()>& body) {
    RealWindowRun run;
    Xvfb server;
    if (server.display().empty()) return run;
    run.serverStarted = true;
    run.child = RunInChild(
        [&] {
            setenv("DISPLAY", server.display().c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            unsetenv("SDL_RENDER_DRIVER");
            body();
            _exit(::testing::Test::HasFailure() ? 3 : 0);
        },
        60);
    return run;
}
