/*
 * Opens windows through SDL and checks what comes out of them. One test draws an empty scene and
 * reads the header and pixels of its screenshot; the other tries a list of driver names, each in a
 * child process, because a refused window ends the process it is in.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/Console.h"
#include "platform/Window.h"
#include "support/ChildProcess.h"
#include "support/TempContent.h"

namespace {

uint32_t le32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) | (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24);
}

TEST(SdlWindow, HeadlessFrameClearsToOpaqueBlackAndTheScreenshotIsABmpOfIt) {
    TempContent content;
    Window window;
    window.SetFullscreen(false);
    window.SetSize(64, 48);
    ASSERT_TRUE(window.Init());
    EXPECT_TRUE(window.BeginFrame());
    window.BeginScene();
    window.EndScene();
    window.Screenshot();
    ASSERT_TRUE(content.exists("Screen_001.bmp"));
    std::string bmp = content.read(content.path("Screen_001.bmp"));
    // 54 is the 14-byte file header plus the 40-byte info header; the pixels add 12288 bytes.
    ASSERT_GE(bmp.size(), 54u + 64 * 48 * 4);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(le32(bmp, 18), 64u);
    EXPECT_EQ(le32(bmp, 22), 48u);
    EXPECT_EQ(bmp[28], 32);
    uint32_t offset = le32(bmp, 10);
    // A step of 97 moves through the columns as well as the rows: pixel 97 is row 1, column 33,
    // and pixel 194 is row 3, column 2.
    for (size_t i = 0; i < 64 * 48; i += 97) EXPECT_EQ(le32(bmp, offset + i * 4), 0xff000000u) << "pixel " << i;
    EXPECT_FALSE(window.PumpMessages());
}

// SDL falls back to a headless driver when it finds no display: the window is
// refused unless the user named that driver.
TEST(SdlWindow, AHeadlessDriverIsRefusedUnlessTheUserNamedIt) {
    const struct {
        const char* driver;  // null: none named
        bool opens;
    } cases[] = {{nullptr, false}, {"", false}, {"dummy", true}, {"offscreen", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.driver ? c.driver : "none");
        // The environment is changed only in the child, so no case affects the next one or the
        // test process.
        ChildResult run = RunInChild([&] {
            TempContent content;
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            if (c.driver)
                setenv("SDL_VIDEODRIVER", c.driver, 1);
            else
                unsetenv("SDL_VIDEODRIVER");
            Window window;
            window.SetFullscreen(false);
            window.SetSize(64, 48);
            // Exit code 2 keeps a quiet failure apart from the fatal exit, which gives 1.
            if (!window.Init() || !window.device) _exit(2);
        });
        ASSERT_TRUE(run.exited) << run.Describe();
        if (c.opens) {
            EXPECT_EQ(run.exitCode, 0) << run.Describe();
        } else {
            EXPECT_EQ(run.exitCode, 1) << run.Describe();
            EXPECT_NE(run.stderrText.find("No display found"), std::string::npos) << run.stderrText;
            EXPECT_NE(run.stderrText.find("Error: Failed to initialize window\n"), std::string::npos) << run.stderrText;
        }
    }
}

}  // namespace
