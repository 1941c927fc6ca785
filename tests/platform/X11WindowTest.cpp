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
#include "support/Xvfb.h"
#include "writer/Image.h"

namespace {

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
        EXPECT_EQ(BmpPixel(bmp, s.centreX, s.centreY), 0xff00ff00u);
        EXPECT_EQ(BmpPixel(bmp, 1, 1), 0xff000000u);
    }
}

TEST(X11Window, DrawsInARealWindowAndSwitchesToFullScreenAndBack) {
    RealWindowRun run = RunInRealWindow(drawInRealWindow);
    if (!run.serverStarted) GTEST_SKIP() << "No X server can run here: Xvfb could not be started";
    EXPECT_TRUE(run.child.exited && run.child.exitCode == 0) << run.child.Describe();
}

}  // namespace
