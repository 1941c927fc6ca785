/*
 * Checks the input below the level of bindings: key and any-input queries, creation and loss of
 * devices, typed characters and cursor motion. Tests set up the scripted devices, call Open, then
 * alternate device changes with NextFrame, which copies the device state that the queries read.
 * Settings that decide which devices exist must come before Open. The press-once latches, the
 * typed character and the cursor are kept between frames, so the tests also pin down what clears
 * each of them.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Console.h"
#include "platform/Input.h"
#include "platform/backend/InputKeys.h"
#include "support/InputFixture.h"
#include "support/TempContent.h"

namespace {

using InputTest = InputFixture;

// The first true answer sets a latch for the key, which holds it back both later in the same frame
// and in later frames until the key has been up.
TEST_F(InputTest, KeyPressedOnceIsTrueOncePerPress) {
    Open();
    devices.PressKey(key::kF9);
    NextFrame();
    EXPECT_TRUE(input->KeyPressedOnce(key::kF9));
    EXPECT_FALSE(input->KeyPressedOnce(key::kF9));  // asked twice in one frame
    NextFrame();
    EXPECT_FALSE(input->KeyPressedOnce(key::kF9));  // still held
    devices.ReleaseKey(key::kF9);
    NextFrame();
    EXPECT_FALSE(input->KeyPressedOnce(key::kF9));
    devices.PressKey(key::kF9);
    NextFrame();
    EXPECT_TRUE(input->KeyPressedOnce(key::kF9));
}

TEST_F(InputTest, KeyCodesOutsideTheKeyboardNeverMatch) {
    Open();
    // With all keys held, a code cut down to a byte would be caught: 256 would become key 0 and -1
    // key 255, both down.
    for (int code = 0; code < kKeyCount; ++code) devices.PressKey(code);
    NextFrame();
    for (int code : {-1, 256, 1000, -100000}) {
        EXPECT_FALSE(input->IsKeyDown(code)) << code;
        EXPECT_FALSE(input->KeyPressedOnce(code)) << code;
    }
    EXPECT_TRUE(input->IsKeyDown(0));
    EXPECT_TRUE(input->IsKeyDown(255));
}

TEST_F(InputTest, EscapeAloneIsNotAnyInput) {
    devices.controllerAttached = true;
    Open();
    struct Case {
        const char* name;
        void (*press)(ScriptedInput&);
        bool expected;
    };
    // Escape does not count, but it does not hide other input either. Mouse motion and the stick
    // are ignored; buttons count up to the last one.
    const Case cases[] = {
        {"nothing", [](ScriptedInput&) {}, false},
        {"escape", [](ScriptedInput& d) { d.PressKey(key::kEscape); }, false},
        {"escape and space",
         [](ScriptedInput& d) {
             d.PressKey(key::kEscape);
             d.PressKey(key::kSpace);
         },
         true},
        {"key 0", [](ScriptedInput& d) { d.PressKey(0); }, true},
        {"fourth mouse button", [](ScriptedInput& d) { d.PressMouse(3); }, true},
        {"controller button 31", [](ScriptedInput& d) { d.PressButton(31); }, true},
        {"mouse motion only", [](ScriptedInput& d) { d.MoveMouse(50, 0); }, false},
        {"stick only", [](ScriptedInput& d) { d.SetStick(-2, 2); }, false},
    };
    for (const Case& c : cases) {
        // Clears what the previous case left behind, with the stick centred separately, so that
        // each case sees its own input only.
        devices.ReleaseAll();
        devices.SetStick(0, 0);
        c.press(devices);
        NextFrame();
        EXPECT_EQ(input->AnyInputDown(), c.expected) << c.name;
    }
}

// One latch covers all inputs together. When Space gives way to mouse button 0 there is no frame
// with everything up, so the change is not a new press.
TEST_F(InputTest, AnyInputPressedOnceLatchesUntilEverythingIsUp) {
    Open();
    devices.PressKey(key::kSpace);
    NextFrame();
    EXPECT_TRUE(input->AnyInputPressedOnce());
    EXPECT_FALSE(input->AnyInputPressedOnce());
    devices.ReleaseKey(key::kSpace);
    devices.PressMouse(0);  // another input while the first is let go
    NextFrame();
    EXPECT_FALSE(input->AnyInputPressedOnce());
    devices.ReleaseMouse(0);
    NextFrame();
    EXPECT_FALSE(input->AnyInputPressedOnce());
    devices.PressMouse(1);
    NextFrame();
    EXPECT_TRUE(input->AnyInputPressedOnce());
    input->Clear();  // the clear action drops the latch
    // Mouse button 1 is still held, yet it counts as new because the latch is gone.
    EXPECT_TRUE(input->AnyInputPressedOnce());
}

TEST_F(InputTest, DeviceThatCannotBeCreatedIsLeftOutSilently) {
    TempContent content;
    // Set before Open, because creating the devices is what writes the lines checked below.
    Console::SetLogPath(content.path("Console.txt"));
    devices.mouseScript.failsToCreate = true;
    devices.controllerAttached = true;
    Open();
    Console::SetLogPath("");
    EXPECT_TRUE(input->keyboard);
    EXPECT_FALSE(input->mouse);
    EXPECT_TRUE(input->joystick);
    EXPECT_EQ(content.read(content.path("Console.txt")),
              "Init keyboard successfully\r\nInit joystick successfully\r\n");

    // The missing mouse leaves its state untouched and no query sees it.
    input->mouseState.buttons[0] = kDownBit;
    input->mouseState.lX = 40;
    NextFrame();
    EXPECT_EQ(input->mouseState.lX, 40);
    EXPECT_FALSE(input->AnyInputDown());
    input->UpdateCursor();
    EXPECT_EQ(input->cursorX, 0);
    devices.PressKey(key::kSpace);
    NextFrame();
    EXPECT_TRUE(input->IsKeyDown(key::kSpace));
}

TEST_F(InputTest, NoControllerIsNormal) {
    Open();
    EXPECT_FALSE(input->joystick);
    NextFrame();
    EXPECT_FALSE(input->AnyInputDown());
}

TEST_F(InputTest, InputSystemThatCannotBeOpenedIsFatal) {
    devices.openFails = true;
    // Open itself is the statement under test, so it runs in the child process and its exit does
    // not stop the others.
    EXPECT_EXIT(Open(), ::testing::ExitedWithCode(1), "Error: Failed to create input");
}

TEST_F(InputTest, LostDeviceReadsZeroAndIsAcquiredOncePerPoll) {
    devices.controllerAttached = true;
    Open();
    // Inputs are held on every device before the loss, so a zero reading can come only from the
    // loss.
    devices.PressKey(key::kSpace);
    devices.PressMouse(0);
    devices.PressButton(4);
    devices.keyboardScript.lost = devices.mouseScript.lost = devices.controllerScript.lost = true;
    devices.keyboardScript.acquireSucceeds = devices.mouseScript.acquireSucceeds = false;
    devices.controllerScript.acquireSucceeds = false;
    // Counts are taken after Open, so that only the attempts made by the polls are measured.
    int keyboardAcquires = devices.keyboardScript.acquireCalls;
    int mouseAcquires = devices.mouseScript.acquireCalls;
    int controllerAcquires = devices.controllerScript.acquireCalls;

    // Acquiring keeps failing: each poll tries once and reads nothing.
    for (int frame = 1; frame <= 3; ++frame) {
        NextFrame();
        EXPECT_FALSE(input->IsKeyDown(key::kSpace));
        EXPECT_FALSE(input->AnyInputDown());
        EXPECT_EQ(devices.keyboardScript.acquireCalls, keyboardAcquires + frame);
        EXPECT_EQ(devices.mouseScript.acquireCalls, mouseAcquires + frame);
        EXPECT_EQ(devices.controllerScript.acquireCalls, controllerAcquires + frame);
    }

    // Given back: the poll that acquires still reads zero, the next reads.
    devices.keyboardScript.acquireSucceeds = true;
    // Space has been held in the script all along. It still needs a second frame to be seen,
    // because the first one is spent on acquiring.
    NextFrame();
    EXPECT_FALSE(input->IsKeyDown(key::kSpace));
    NextFrame();
    EXPECT_TRUE(input->IsKeyDown(key::kSpace));
}

TEST_F(InputTest, ReacquireMakesTheDevicesAgainAndKeepsTheRest) {
    Open();
    // Adds a binding directly, without loading a table, to show that the list outlives the
    // devices.
    input->events.push_back(std::make_unique<InputEvent>("Jump", std::vector<int32_t>{0}, std::vector<int32_t>{57}));
    devices.PressKey(key::kF9);
    NextFrame();
    EXPECT_TRUE(input->KeyPressedOnce(key::kF9));
    input->cursorX = 12;
    // Stored but not yet translated, so the pending key message has to survive the release as
    // well.
    input->SetKeyMessage('q');
    devices.controllerAttached = true;  // plugged in meanwhile

    input->Release();
    EXPECT_FALSE(input->keyboard);
    EXPECT_FALSE(devices.isOpen);
    input->Reacquire();
    EXPECT_TRUE(devices.isOpen);
    EXPECT_EQ(devices.opens, 2);
    EXPECT_EQ(devices.closes, 1);
    EXPECT_TRUE(input->joystick);
    NextFrame();
    EXPECT_FALSE(input->KeyPressedOnce(key::kF9));  // the latch survived
    EXPECT_EQ(input->cursorX, 12);
    EXPECT_EQ(input->eventCount(), 1);
    input->TranslateChar();
    EXPECT_EQ(input->typedChar, 'q');

    // Re-creating without a release first keeps one set of devices.
    input->Reacquire();
    // Reacquire closes the open set first, so closes goes from 1 to 2 while the input ends up
    // open.
    EXPECT_EQ(devices.closes, 2);
    EXPECT_TRUE(devices.isOpen);
}

// There is one pending key-down, not a queue. Typing x and then y before a translation gives y,
// and x is lost; a key that types nothing replaces z in the same way and leaves 0.
TEST_F(InputTest, TypedCharacterComesFromTheLastUntranslatedKeyDown) {
    Open();
    input->TranslateChar();
    EXPECT_EQ(input->typedChar, 0);  // nothing stored

    devices.TypeKey('a');
    input->TranslateChar();
    EXPECT_EQ(input->typedChar, 'a');
    input->TranslateChar();
    EXPECT_EQ(input->typedChar, 0);  // taken away by the first translation

    // Not translated for a while: a later translation still gets it.
    devices.TypeKey(8);
    NextFrame();
    NextFrame();
    input->TranslateChar();
    EXPECT_EQ(input->typedChar, 8);

    // A key-down in between replaces it, even one that types nothing.
    devices.TypeKey('x');
    devices.TypeKey('y');
    input->TranslateChar();
    EXPECT_EQ(input->typedChar, 'y');
    devices.TypeKey('z');
    devices.TypeKey(0);
    input->TranslateChar();
    EXPECT_EQ(input->typedChar, 0);

    devices.TypeKey('k');
    // Clear drops the pending key-down too: the translation after it finds no k.
    input->Clear();
    EXPECT_EQ(input->typedChar, 0);
    input->TranslateChar();
    EXPECT_EQ(input->typedChar, 0);
}

// One frame's cursor motion from the mouse, the arrow keys and the stick.
struct CursorCase {
    const char* name;
    // Motion for this one frame; the stick fields below are deflections from -2 to 2.
    int32_t mouseX, mouseY;
    std::vector<int32_t> keys;
    int32_t stickX, stickY;
    // Where the cursor ends after one update from the centre.
    float expectedX, expectedY;
};

TEST_F(InputTest, CursorMovesByMouseBeforeArrowsBeforeStick) {
    devices.controllerAttached = true;
    Open();
    // Must equal the frame time that UpdateCursor uses. Arrows then move 0.02 * 250 = 5 per frame,
    // and a stick at -2 moves -2 * 0.02 * 125 = -5.
    const float dt = 0.02f;
    // The first source with input takes over both axes. A mouse motion of 5,0 keeps the held down
    // arrow from moving y, and two arrows that cancel out still keep the stick from being asked.
    const CursorCase cases[] = {
        {"mouse alone", 7, -3, {}, 0, 0, 7, -3},
        {"mouse wins over arrows and stick", 5, 0, {key::kRight, key::kDown}, 2, 2, 5, 0},
        {"arrows", 0, 0, {key::kRight, key::kUp}, 0, 0, dt * 250, -dt * 250},
        {"arrows win over the stick", 0, 0, {key::kLeft}, 2, 2, -dt * 250, 0},
        {"left and right cancel, stick not asked", 0, 0, {key::kLeft, key::kRight}, 2, 2, 0, 0},
        {"up and down cancel", 0, 0, {key::kUp, key::kDown}, -2, 0, 0, 0},
        {"stick", 0, 0, {}, -2, 1, -2 * dt * 125, 1 * dt * 125},
        {"other keys do not move it", 0, 0, {key::kSpace}, 0, 0, 0, 0},
    };
    for (const CursorCase& c : cases) {
        devices.ReleaseAll();
        devices.MoveMouse(c.mouseX, c.mouseY);
        for (int32_t k : c.keys) devices.PressKey(k);
        devices.SetStick(c.stickX, c.stickY);
        NextFrame();
        // Each case starts from 0,0, since the cursor otherwise keeps the position of the one
        // before.
        input->ResetCursor();
        input->UpdateCursor();
        EXPECT_FLOAT_EQ(input->cursorX, c.expectedX) << c.name;
        EXPECT_FLOAT_EQ(input->cursorY, c.expectedY) << c.name;
    }
}

TEST_F(InputTest, EachCursorUpdateAppliesTheFrameMotionAgain) {
    Open();
    devices.MoveMouse(10, 4);
    NextFrame();
    input->UpdateCursor();
    // An update does not use up the polled motion, so 10,4 is added twice and gives 20,8. Moving
    // once per frame is up to the caller.
    input->UpdateCursor();  // two screens updated in this frame
    EXPECT_EQ(input->cursorX, 20);
    EXPECT_EQ(input->cursorY, 8);
    NextFrame();  // no motion, no screen: nothing moves
    EXPECT_EQ(input->cursorX, 20);
}

TEST_F(InputTest, CursorNeverLeavesTheView) {
    Open();
    const struct {
        int32_t dx, dy;
        float x, y;
    } cases[] = {
        {100000, 100000, 512, 384},
        {-100000, -100000, -512, -384},
        {512, -384, 512, -384},  // exactly on the edge stays
        {-513, 385, -512, 384},
        {2147483647, -2147483647, 512, -384},
    };
    for (const auto& c : cases) {
        input->ResetCursor();
        devices.MoveMouse(c.dx, c.dy);
        NextFrame();
        input->UpdateCursor();
        EXPECT_EQ(input->cursorX, c.x) << c.dx;
        EXPECT_EQ(input->cursorY, c.y) << c.dy;
    }
}

}  // namespace
