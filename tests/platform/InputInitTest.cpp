/*
 * Runs the whole start-up path of the input: a binding table is packed into a data file, read by
 * Data, and picked up by the input's Init once the window exists. It also checks what passes
 * between window and input afterwards. A device reset met in BeginFrame makes the input devices
 * again, and the window's size limits the cursor. The globals must be set in that order and
 * cleared before their objects go.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/Console.h"
#include "core/Data.h"
#include "core/Globals.h"
#include "platform/Input.h"
#include "platform/Window.h"
#include "platform/backend/Host.h"
#include "platform/backend/InputKeys.h"
#include "support/InputFixture.h"
#include "support/RecordingGraphicsDevice.h"
#include "support/TempContent.h"
#include "writer/DataFile.h"
#include "writer/InputBlock.h"

namespace {

namespace in = writer::input;

// Time stands still at 0 and Sleep returns at once, so the tests do not depend on a real clock.
// The frequency is not zero, so it can be divided by.
class NoSleepHost : public Host {
public:
    int64_t PerformanceCounter() override { return 0; }
    int64_t PerformanceFrequency() override { return 1000; }
    void Sleep(int32_t) override {}
};

// Input started as the program starts it: from the data file, after the
// window, on scripted devices.
class InputInitTest : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        SetHost(&host);
    }
    void TearDown() override {
        // Takes things down in the reverse of StartWith: input, window, data. Each global is
        // cleared before its object is destroyed, so none is left dangling.
        InputFixture::TearDown();
        g_window = nullptr;
        window.reset();
        g_data = nullptr;
        data.reset();
        Console::SetLogPath("");
        // The host is a member of this fixture and must be unhooked before it is destroyed.
        SetHost(nullptr);
    }
    // Returns void because the ASSERT macros need that. Each global is set before its object's
    // Init runs.
    void StartWith(const writer::InputBlock& block) {
        writer::DataFile file;
        file.SetInputBlock(block.Build());
        ASSERT_TRUE(file.WritePacked(content.root()));
        data = std::make_unique<Data>();
        g_data = data.get();
        ASSERT_TRUE(data->Init());
        window = std::make_unique<Window>();
        g_window = window.get();
        ASSERT_TRUE(window->Init());
        ASSERT_TRUE(input->Init());
    }

    TempContent content;
    NoSleepHost host;
    ScopedRecordingGraphics graphics;
    std::unique_ptr<Data> data;
    std::unique_ptr<Window> window;
};

TEST_F(InputInitTest, InitReadsTheBindingTableOfTheDataFile) {
    StartWith(writer::InputBlock()
                  .Add("Jump", {{in::kKeyboard, key::kSpace}, {in::kController, 0}})
                  .Add("Click", {{in::kMouse, 0}}));
    ASSERT_EQ(input->eventCount(), 2);
    InputEvent* jump = input->GetEvent("Jump");
    EXPECT_EQ(jump->count, 2);
    devices.PressKey(key::kSpace);
    NextFrame();
    EXPECT_TRUE(jump->PressedNow());
    EXPECT_FALSE(input->GetEvent("Click")->IsDown());
    std::string log = content.read(Console::LogPath());
    // Searching for both lines as one string also checks their order and that nothing stands
    // between them.
    EXPECT_NE(log.find("Init keyboard successfully\r\nInit mouse successfully\r\n"), std::string::npos);
    EXPECT_EQ(log.find("Init joystick successfully"), std::string::npos);
}

TEST_F(InputInitTest, DataFileWithoutBindingsMakesEveryRequestFatal) {
    StartWith(writer::InputBlock());
    EXPECT_EQ(input->eventCount(), 0);
    EXPECT_EXIT(input->GetEvent("Jump"), ::testing::ExitedWithCode(1), "Error: Can't get input \\[Jump\\]");
}

TEST_F(InputInitTest, DeviceResetMakesTheDevicesAgainAndKeepsBindingsCursorAndLatches) {
    StartWith(writer::InputBlock().Add("Jump", {{in::kKeyboard, key::kSpace}}));
    InputEvent* jump = input->GetEvent("Jump");
    devices.PressKey(key::kSpace);
    NextFrame();
    EXPECT_TRUE(jump->PressedNow());
    EXPECT_TRUE(input->KeyPressedOnce(key::kSpace));
    input->cursorX = 33;
    devices.controllerAttached = true;  // plugged in before the reset

    // BeginFrame finds a graphics device that can be reset and returns false. On the way the input
    // is closed and opened again, taking opens from 1 to 2 and closes from 0 to 1.
    graphics.script().states = {DeviceState::CanBeReset};
    EXPECT_FALSE(window->BeginFrame());
    EXPECT_EQ(devices.opens, 2);
    EXPECT_EQ(devices.closes, 1);
    EXPECT_TRUE(input->joystick);

    NextFrame();
    // The same pointer comes back, so code that keeps a binding can go on using it after a reset.
    EXPECT_EQ(input->GetEvent("Jump"), jump);
    // Space was held throughout, and the old answer survived, so this counts as held and not as a
    // new press.
    EXPECT_FALSE(jump->PressedNow());
    EXPECT_TRUE(jump->IsDown());
    EXPECT_FALSE(input->KeyPressedOnce(key::kSpace));
    EXPECT_EQ(input->cursorX, 33);

    // Once the input is gone the window no longer calls it.
    g_input = nullptr;
    input.reset();
    graphics.script().states = {DeviceState::CanBeReset};
    EXPECT_FALSE(window->BeginFrame());
    EXPECT_EQ(devices.opens, 2);
}

TEST_F(InputInitTest, CursorStaysInsideTheWindowsView) {
    StartWith(writer::InputBlock());
    window->SetSize(800, 600);
    devices.MoveMouse(5000, -5000);
    NextFrame();
    input->UpdateCursor();
    // The view is centred on 0, so 800 by 600 gives limits of 400 and 300 on either side.
    EXPECT_EQ(input->cursorX, 400);
    EXPECT_EQ(input->cursorY, -300);
}

}  // namespace
