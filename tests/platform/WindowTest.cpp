/*
 * Drives a window against a recording graphics system, which notes each call as text in the order
 * made and can be told to fail calls by name. The fixture also replaces the host, so that waiting
 * is recorded and not slept, and sends the console log to a temporary file. Settings, device
 * states and posted messages go in; calls, resets, listener notices and log lines come out and are
 * compared exactly. Some tests clear the recorded calls after Init() so that only later ones
 * count.
 */
#include "platform/Window.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/Console.h"
#include "platform/backend/Host.h"
#include "support/RecordingGraphicsDevice.h"
#include "support/TempContent.h"
#include "support/WindowListeners.h"

namespace {

// Records sleeps instead of sleeping.
class SleepRecordingHost : public Host {
public:
    // The clock stands still, so waiting shows only in the list of sleeps.
    int64_t PerformanceCounter() override { return 0; }
    int64_t PerformanceFrequency() override { return 1000; }
    void Sleep(int32_t milliseconds) override { sleeps.push_back(milliseconds); }
    std::vector<int32_t> sleeps;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetHost(&host);
        Console::SetLogPath(content.path("Console.txt"));
    }
    void TearDown() override {
        // The host and the log file belong to this fixture, so both are detached before the
        // members are destroyed.
        SetHost(nullptr);
        Console::SetLogPath("");
    }
    std::string log() const { return content.read(content.path("Console.txt")); }
    GraphicsScript& script() { return graphics.script(); }

    // Declared first and so destroyed last: the temporary folder outlives the host and the
    // graphics.
    TempContent content;
    SleepRecordingHost host;
    ScopedRecordingGraphics graphics;
};

TEST_F(WindowTest, InitOpensAFullScreenWindowAndDeviceAndLogsTheAdapter) {
    Window window;
    window.SetTitle("Game");
    ASSERT_TRUE(window.Init());
    // The order matters as much as the calls: the window is created before the device and shown
    // only once the device exists.
    EXPECT_EQ(script().joined(), "RegisterWindowClass, CreateWindow 1024x768 fullscreen, CreateGraphics, "
                                 "CreateDevice 1024x768 fullscreen, ShowWindow");
    EXPECT_EQ(graphics.system.lastConfig.title, "Game");
    EXPECT_FALSE(window.presentParameters.windowed);
    EXPECT_EQ(log(), "Initialization window...\r\n - renderer: recording\r\n - driver: none\r\n"
                     "Init window successfully\r\n");
    // The view of 1024 x 768 units maps onto clip space.
    const Matrix& p = window.device->GetTransform(TransformKind::Projection);
    // A view 1024 units wide runs from -512 to 512, and 512 x 2 / 1024 = 1 is the edge of clip
    // space.
    EXPECT_FLOAT_EQ(p.m[0][0], 2.0f / 1024.0f);
    EXPECT_FLOAT_EQ(p.m[1][1], 2.0f / 768.0f);
}

TEST_F(WindowTest, AWindowedSizeChosenBeforeInitGivesItsClientAreaAndAClientSizedBackBuffer) {
    Window window;
    window.SetSize(800, 600);
    window.SetFullscreen(false);
    window.SetVSync(true);
    ASSERT_TRUE(window.Init());
    // Only calls that match "Create" are joined here. In windowed mode the back buffer is asked
    // for as 0x0, which leaves it to take the size of the client area.
    EXPECT_EQ(script().joined("Create"), "CreateWindow 800x600 windowed, CreateGraphics, CreateDevice 0x0 windowed vsync");
    EXPECT_TRUE(window.presentParameters.windowed);
    EXPECT_FLOAT_EQ(window.halfWidth, 400.0f);
    EXPECT_FLOAT_EQ(window.halfHeight, 300.0f);
}

TEST_F(WindowTest, EachCreationFailureEndsWithItsOwnFatalLine) {
    struct Case {
        const char* call;
        const char* line;
    } cases[] = {
        {"RegisterWindowClass", "Error: Failed to register the window class"},
        {"CreateWindow", "Error: Window creation error"},
        {"CreateGraphics", "Error: Failed to create DirectX"},
        {"DepthFormat", "Error: Failed to set DeviceFormat"},
        {"CreateDevice", "Error: Failed to create device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // Replaces the name of the previous case, so exactly one call fails at a time.
        script().failing = {c.call};
        EXPECT_EXIT(
            {
                Window window;
                window.Init();
            },
            ::testing::ExitedWithCode(1), c.line);
    }
}

TEST_F(WindowTest, NoDisplayIsSaidAndFatalBeforeAnyWindowIsMade) {
    script().failing = {"Display"};
    EXPECT_EXIT(
        {
            Window window;
            window.Init();
        },
        ::testing::ExitedWithCode(1), "No display found\nError: Failed to initialize window");
    // Written by the child before it exited and read here through the shared temporary folder. The
    // log ends its lines with CR LF, standard error with LF alone.
    EXPECT_EQ(log(), "Initialization window...\r\nNo display found\r\nError: Failed to initialize window\r\n");
}

TEST_F(WindowTest, AnUnreadableDisplayModeFailsInitQuietlyAndLeavesNothingOpen) {
    script().failing = {"ReadDisplayMode"};
    Window window;
    // Unlike the failures above, this one returns false and does not end the process, so what was
    // already set up has to be undone: the class is unregistered once and no window remains.
    EXPECT_FALSE(window.Init());
    EXPECT_EQ(window.device, nullptr);
    EXPECT_FALSE(graphics.system.HasWindow());
    EXPECT_EQ(script().count("UnregisterWindowClass"), 1);
    EXPECT_EQ(log(), "Initialization window...\r\n");
}

TEST_F(WindowTest, AnUnreadableAdapterSkipsOnlyTheRendererAndDriverLines) {
    script().failing = {"ReadAdapterIdentifier"};
    // Failing to name the adapter is not an error: Init() still succeeds.
    Window window;
    ASSERT_TRUE(window.Init());
    EXPECT_EQ(log(), "Initialization window...\r\nInit window successfully\r\n");
}

TEST_F(WindowTest, ReleaseReportsAWindowOrClassThatWillNotGo) {
    script().failing = {"DestroyWindow", "UnregisterWindowClass"};
    {
        // The inner scope ends the window's life before the log is read, as its destructor does
        // the releasing.
        Window window;
        ASSERT_TRUE(window.Init());
    }
    EXPECT_NE(log().find("Could Not DestroyWindow!!!\r\nCould Not Unregister Class!!!\r\n"), std::string::npos);
    // The display mode is still restored, although the other two steps failed.
    EXPECT_EQ(script().count("RestoreDisplayMode"), 1);
}

TEST_F(WindowTest, SceneIsClearedToOpaqueBlackAndPresentedWhole) {
    Window window;
    ASSERT_TRUE(window.Init());
    script().calls.clear();
    window.BeginScene();
    window.EndScene();
    EXPECT_EQ(script().joined(), "Clear ff000000, BeginScene, EndScene, Present");
}

TEST_F(WindowTest, LostSleepsThenCanBeResetResetsThenOkDraws) {
    std::vector<std::string> order;
    ScopedResetListener listener([&] { order.push_back("input release"); },
                                 [&] { order.push_back("audio reinit, input reacquire"); });
    Window window;
    ASSERT_TRUE(window.Init());
    script().calls.clear();
    // BeginFrame() takes one state a call. Lost sleeps 100 ms and gives up the frame, CanBeReset
    // resets and gives up the frame too, and Ok lets the frame draw.
    script().states = {DeviceState::Lost, DeviceState::CanBeReset, DeviceState::Ok};

    EXPECT_FALSE(window.BeginFrame());
    EXPECT_EQ(host.sleeps, std::vector<int32_t>{100});
    EXPECT_TRUE(order.empty());

    EXPECT_FALSE(window.BeginFrame());
    EXPECT_EQ(script().joined(), "Reset");
    // The release notice comes before the restore notice, so listeners let go of what they hold
    // before they take it up again.
    EXPECT_EQ(order, (std::vector<std::string>{"input release", "audio reinit, input reacquire"}));
    EXPECT_EQ(host.sleeps.size(), 1u);

    EXPECT_TRUE(window.BeginFrame());
    EXPECT_EQ(script().count("Reset"), 1);
}

TEST_F(WindowTest, AFailedResetIsRetriedNextFrameWithoutReleasingAgain) {
    int releases = 0, restores = 0;
    ScopedResetListener listener([&] { ++releases; }, [&] { ++restores; });
    Window window;
    ASSERT_TRUE(window.Init());
    script().failing = {"Reset"};
    // Only the first frame sees this state; with the list used up, the device reports ok.
    script().states = {DeviceState::CanBeReset};
    EXPECT_FALSE(window.BeginFrame());
    EXPECT_FALSE(window.BeginFrame());  // the device says ok, the reset is still owed
    EXPECT_EQ(script().count("Reset"), 2);
    // The two notices stay paired: one release for the loss, however many resets fail, and one
    // restore when a reset works at last.
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(restores, 0);
    script().failing.clear();
    // The reset succeeds in this call, yet the frame is still dropped; drawing starts with the
    // next one.
    EXPECT_FALSE(window.BeginFrame());
    EXPECT_EQ(restores, 1);
    EXPECT_TRUE(window.BeginFrame());
    EXPECT_EQ(releases, 1);
}

TEST_F(WindowTest, AWindowThatCannotReopenInAResetDropsFramesWithASleepUntilItCan) {
    int restores = 0;
    ScopedResetListener listener(nullptr, [&] { ++restores; });
    Window window;
    ASSERT_TRUE(window.Init());
    // The switch closes the old window first, and this failure then stops the new one from
    // opening, which leaves no device.
    script().failing = {"ReadDisplayMode"};
    window.SetFullscreen(false);
    EXPECT_EQ(window.device, nullptr);
    // Drops anything recorded so far, so the two sleeps below belong to the two frames.
    host.sleeps.clear();
    EXPECT_FALSE(window.BeginFrame());
    EXPECT_FALSE(window.BeginFrame());
    EXPECT_EQ(host.sleeps, (std::vector<int32_t>{100, 100}));
    EXPECT_EQ(restores, 0);
    script().failing.clear();
    // This frame reopens the window and is still dropped, but without a sleep, as the count at the
    // end shows.
    EXPECT_FALSE(window.BeginFrame());
    ASSERT_NE(window.device, nullptr);
    EXPECT_EQ(restores, 1);
    EXPECT_TRUE(window.BeginFrame());
    EXPECT_EQ(host.sleeps.size(), 2u);
}

TEST_F(WindowTest, SwitchingFullScreenRecreatesTheWindowAndTheDevice) {
    Window window;
    ASSERT_TRUE(window.Init());
    script().calls.clear();
    window.SetFullscreen(true);  // the same value does nothing
    EXPECT_EQ(script().joined(), "");
    window.SetFullscreen(false);
    // The old window, class and graphics are taken down completely before the new ones are made,
    // and the closing Reset runs on the new device.
    EXPECT_EQ(script().joined(), "RestoreDisplayMode, ReleaseDevice, DestroyWindow, UnregisterWindowClass, "
                                 "ReleaseGraphics, RegisterWindowClass, CreateWindow 1024x768 windowed, "
                                 "CreateGraphics, CreateDevice 0x0 windowed, ShowWindow, Reset");
    EXPECT_EQ(script().devicesCreated, 2);
}

TEST_F(WindowTest, VSyncChangeResetsWithTheNewPresentParametersOnlyOnAChange) {
    Window window;
    ASSERT_TRUE(window.Init());
    script().calls.clear();
    // VSync is off by default, so this is no change.
    window.SetVSync(false);
    EXPECT_EQ(script().count("Reset"), 0);
    window.SetVSync(true);
    EXPECT_EQ(script().joined(), "Reset");
    // The cast holds because the fixture makes every device a recording one.
    EXPECT_TRUE(static_cast<RecordingGraphicsDevice*>(window.device.get())->lastParameters.vsync);
    EXPECT_EQ(script().devicesCreated, 1);
}

TEST_F(WindowTest, SizeChangesWhileRunningReachTheProjectionAtTheNextResetOnly) {
    Window window;
    ASSERT_TRUE(window.Init());
    // A width or height that is not positive rejects the whole call, so the valid 640 below does
    // not get through on its own.
    window.SetSize(0, 600);  // ignored
    window.SetSize(640, -1);
    EXPECT_FLOAT_EQ(window.width, 1024.0f);
    window.SetSize(640, 480);
    // The new size is stored but not applied: the projection keeps 2 / 1024 until a reset.
    EXPECT_FLOAT_EQ(window.device->GetTransform(TransformKind::Projection).m[0][0], 2.0f / 1024.0f);
    EXPECT_EQ(script().count("CreateWindow 640x480 fullscreen"), 0);
    // Forces a reset on the next frame, which then rebuilds the projection from 640 x 480.
    script().states = {DeviceState::CanBeReset};
    window.BeginFrame();
    EXPECT_FLOAT_EQ(window.device->GetTransform(TransformKind::Projection).m[0][0], 2.0f / 640.0f);
    EXPECT_FLOAT_EQ(window.device->GetTransform(TransformKind::Projection).m[1][1], 2.0f / 480.0f);
}

TEST_F(WindowTest, MinimisingAndFocusDecideTheActiveFlagAndCloseQuits) {
    std::vector<bool> changes;
    ScopedActiveListener listener([&](bool isActive) { changes.push_back(isActive); });
    Window window;
    ASSERT_TRUE(window.Init());
    // One posted message, its minimised flag, and the active flag expected once it has been
    // pumped.
    struct Step {
        WindowMessage message;
        bool minimised;
        bool activeAfter;
    } steps[] = {
        {WindowMessage::Activate, true, false},    // minimised
        {WindowMessage::Activate, false, true},    // restored, whatever it says of activity
        {WindowMessage::KillFocus, false, false},  // losing focus deactivates
        {WindowMessage::SetFocus, false, true},
    };
    for (const Step& s : steps) {
        graphics.system.post(s.message, s.minimised);
        // False means keep running; only the close message further down gives true.
        EXPECT_FALSE(window.PumpMessages());
        EXPECT_EQ(window.active, s.activeAfter);
    }
    // Each of the four steps flips the flag, so each is reported once.
    EXPECT_EQ(changes, (std::vector<bool>{false, true, false, true}));
    graphics.system.post(WindowMessage::SetFocus);  // no change, no news
    window.PumpMessages();
    EXPECT_EQ(changes.size(), 4u);

    graphics.system.post(WindowMessage::Close);
    EXPECT_TRUE(window.PumpMessages());
    EXPECT_TRUE(graphics.system.HasWindow());  // destroyed only at shutdown
}

TEST_F(WindowTest, ScreenshotTakesTheFirstFreeNumber) {
    EXPECT_EQ(Window::ScreenshotName(7), "Screen_007.bmp");
    EXPECT_EQ(Window::ScreenshotName(42), "Screen_042.bmp");
    // Numbers are padded to three digits but not cut, so a fourth digit makes the name longer.
    EXPECT_EQ(Window::ScreenshotName(1000), "Screen_1000.bmp");

    Window window;
    ASSERT_TRUE(window.Init());
    for (const char* name : {"Screen_001.bmp", "Screen_002.bmp", "Screen_003.bmp"}) content.write(name, "x");
    window.Screenshot();
    EXPECT_EQ(script().joined("Screenshot"), "Screenshot Screen_004.bmp");
    // Opens a gap below 004. The next picture fills it, so the search starts again from 1 each
    // time and does not carry on from the last number.
    std::remove("Screen_002.bmp");
    window.Screenshot();
    EXPECT_TRUE(content.exists("Screen_002.bmp"));
    EXPECT_EQ(script().joined("Screenshot"), "Screenshot Screen_004.bmp, Screenshot Screen_002.bmp");
}

TEST_F(WindowTest, AScreenshotThatCannotBeWrittenIsSaidOnStderrAndInTheLog) {
    Window window;
    ASSERT_TRUE(window.Init());
    // A link into a folder that does not exist: the name is free, the file
    // cannot be made.
    ASSERT_EQ(::symlink("Missing/Shot.bmp", "Screen_001.bmp"), 0);
    testing::internal::CaptureStderr();
    window.Screenshot();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Can't write screenshot [Screen_001.bmp]\n");
    EXPECT_NE(log().find("Can't write screenshot [Screen_001.bmp]\r\n"), std::string::npos);
    testing::internal::CaptureStderr();
    // The failed attempt made no file, so the same number is still free and is tried, and
    // reported, again.
    window.Screenshot();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Can't write screenshot [Screen_001.bmp]\n");
}

}  // namespace
