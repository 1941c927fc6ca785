// The window in a real X server: an Xvfb started for the test, so the SDL x11
// driver and the best renderer it offers are used instead of the dummy ones.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "core/Color.h"
#include "platform/Image.h"
#include "support/ChildProcess.h"
#include "support/GraphicsFixture.h"
#include "writer/Image.h"

namespace {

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

uint32_t pixel(const std::string& bmp, int x, int y) {
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bmp[at + static_cast<size_t>(i)]);
        return v;
    };
    int w = static_cast<int>(u32(18)), h = static_cast<int>(u32(22));
    return u32(u32(10) + static_cast<size_t>((h - 1 - y) * w + x) * 4);
}

void drawInRealWindow() {
    GraphicsFixture f(GraphicsFixture::Backend::Sdl, 64, 48);
    ASSERT_NE(f.window->device, nullptr);
    f.WriteLooseImage("Content/White.bmp", 4, 4, std::vector<uint32_t>(16, 0xffffffffu), 1, {{0, 0, 4, 0, 4}});
    writer::DataFile d;
    d.AddImage(writer::ImageRecord("Content/White.bmp"));
    Image* image = f.Start(d).GetImage(0);
    image->Load();

    for (bool fullscreen : {false, true, false}) {
        SCOPED_TRACE(fullscreen ? "full screen" : "windowed");
        f.window->SetFullscreen(fullscreen);
        ASSERT_NE(f.window->device, nullptr);
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_FALSE(f.window->PumpMessages());
            if (!f.window->BeginFrame()) continue;
            f.window->BeginScene();
            Color tint(0, 1, 0, 1);
            image->Draw(0, 0, 0, 16, 16, &tint, false, false);
            f.window->EndScene();
        }
        f.window->Screenshot();
    }
    // Windowed shots are the view's size, the full-screen one 1024 x 768; the
    // sprite sits in the middle of each.
    struct Shot {
        const char* name;
        int centreX, centreY;
    } shots[] = {{"Screen_001.bmp", 32, 24}, {"Screen_002.bmp", 512, 384}, {"Screen_003.bmp", 32, 24}};
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(f.content.exists(s.name));
        std::string bmp = f.content.read(f.content.path(s.name));
        EXPECT_EQ(pixel(bmp, s.centreX, s.centreY), 0xff00ff00u);
        EXPECT_EQ(pixel(bmp, 1, 1), 0xff000000u);
    }
}

TEST(X11Window, DrawsInARealWindowAndSwitchesToFullScreenAndBack) {
    Xvfb server;
    if (server.display().empty()) GTEST_SKIP() << "No X server can run here: Xvfb could not be started";
    // In a child: the X and GL libraries keep allocations to the end of the
    // process, which the leak checker would blame on this test.
    ChildResult child = RunInChild(
        [&] {
            setenv("DISPLAY", server.display().c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            unsetenv("SDL_RENDER_DRIVER");
            drawInRealWindow();
            _exit(::testing::Test::HasFailure() ? 3 : 0);
        },
        60);
    EXPECT_TRUE(child.exited && child.exitCode == 0) << child.Describe();
}

}  // namespace
