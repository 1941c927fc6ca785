/*
 * Checks how named bindings turn raw key, mouse, stick and button state into pressed, down and
 * released answers. A test writes a binding table to a temporary file, loads it into the fixture's
 * input and looks a binding up by name. It then scripts the devices, calls NextFrame to poll them
 * and asks the binding. The answer is worked out at the first question in a frame, against the
 * last frame in which the binding was asked, so device changes must come before NextFrame. That
 * evaluation can also move the cursor, which mouse directions share with the input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FileStream.h"
#include "platform/Input.h"
#include "platform/InputEvent.h"
#include "platform/backend/InputKeys.h"
#include "support/InputFixture.h"
#include "support/TempContent.h"
#include "writer/InputBlock.h"

namespace {

using writer::InputBlock;
using writer::InputPair;
namespace in = writer::input;

class InputEventTest : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        // Open creates the devices, so the controller has to be attached first; otherwise the
        // stick and button pairs would have no device to read.
        devices.controllerAttached = true;
        Open();
    }
    // Loads a binding table written by the content writer.
    void Load(const InputBlock& block) {
        writer::Bytes bytes = block.Build();
        // Building the string from an iterator pair keeps the zero bytes inside the 32-bit fields;
        // a plain C string would end at the first one.
        content_.write("Input.bin", std::string(bytes.data.begin(), bytes.data.end()));
        FileStream s(content_.path("Input.bin"), "rb");
        input->LoadEvents(s);
    }
    // Loads a table with one binding and returns it. Loops call this once per case and rely on
    // each load replacing the previous table: GetEvent returns the first match, so a leftover
    // "Test" would answer for the new one. The input owns the binding, so use the pointer only
    // until the next load.
    InputEvent* Bind(const std::vector<InputPair>& pairs) {
        Load(InputBlock().Add("Test", pairs));
        return input->GetEvent("Test");
    }

    TempContent content_;
};

// The answers of one binding over a run of frames.
struct Step {
    // Whether Space is down when the frame is polled.
    bool held;
    // When false, the frame runs without any question and the expected answers are ignored.
    bool asked;
    bool pressed, down, released;
};

// Plays the steps in order, one frame each. The frame callback is a parameter because this free
// function knows the test only as an InputEventTest; it passes t on and does nothing else with it.
void RunSteps(InputEventTest* t, InputEvent* event, ScriptedInput& devices, const std::vector<Step>& steps,
              const char* name, void (*frame)(InputEventTest*)) {
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        if (s.held)
            devices.PressKey(key::kSpace);
        else
            devices.ReleaseKey(key::kSpace);
        frame(t);
        // Skipping the questions is the point of such a step: the binding is not evaluated, so the
        // next question still compares with the older answer.
        if (!s.asked) continue;
        EXPECT_EQ(event->PressedNow(), s.pressed) << name << " frame " << i;
        EXPECT_EQ(event->IsDown(), s.down) << name << " frame " << i;
        EXPECT_EQ(event->ReleasedNow(), s.released) << name << " frame " << i;
    }
}

class InputEventFrames : public InputEventTest {
public:
    // The downcast holds only for tests declared with InputEventFrames, whose object really is of
    // that type. Do not pass Frame from a test of another fixture.
    static void Frame(InputEventTest* t) { static_cast<InputEventFrames*>(t)->NextFrame(); }
};

TEST_F(InputEventFrames, PressedReleasedAndDownAcrossFrames) {
    InputEvent* jump = Bind({{in::kKeyboard, key::kSpace}});
    RunSteps(this, jump, devices,
             {
                 {false, true, false, false, false},
                 {true, true, true, true, false},    // the frame of the press
                 {true, true, false, true, false},   // held
                 {true, true, false, true, false},
                 {false, true, false, false, true},  // the frame of the release
                 {false, true, false, false, false},
                 {true, true, true, true, false},    // a new press
             },
             "every frame", &Frame);
}

// Changes are measured between questions, not between frames. Frame 6 reports a release because
// the key was down when last asked in frame 4; frame 8 compares up with up from frame 6, so the
// press in frame 7 leaves no trace.
TEST_F(InputEventFrames, BindingAskedEveryOtherFrameReportsEachChangeOnce) {
    InputEvent* jump = Bind({{in::kKeyboard, key::kSpace}});
    RunSteps(this, jump, devices,
             {
                 {false, true, false, false, false},
                 {true, false, false, false, false},  // pressed, nobody asks
                 {true, true, true, true, false},     // reported when first asked
                 {true, false, false, false, false},
                 {true, true, false, true, false},
                 {false, false, false, false, false},  // released, nobody asks
                 {false, true, false, false, true},    // reported now
                 {true, false, false, false, false},   // a press and a release
                 {false, true, false, false, false},   // between two asks: unseen
             },
             "every other frame", &Frame);
}

TEST_F(InputEventTest, TwoAskersInOneFrameGetTheSameAnswer) {
    InputEvent* jump = Bind({{in::kKeyboard, key::kSpace}});
    devices.PressKey(key::kSpace);
    NextFrame();
    EXPECT_TRUE(jump->PressedNow());
    // The second asker's question changes nothing, even if the key went up
    // in between: the answer is computed once per frame.
    input->keys[key::kSpace] = 0;
    EXPECT_TRUE(input->GetEvent("Test")->PressedNow());
    // The poll copies the script again, where Space is still down, and so overwrites the 0 written
    // by hand. The binding goes from down to down: held, not pressed.
    NextFrame();
    EXPECT_FALSE(jump->PressedNow());
    EXPECT_FALSE(jump->PressedNow());
    EXPECT_TRUE(jump->IsDown());
    EXPECT_TRUE(jump->IsDown());
}

TEST_F(InputEventTest, ConsumptionLastsForTheFrame) {
    InputEvent* grab = Bind({{in::kKeyboard, key::kSpace}});
    devices.PressKey(key::kSpace);
    NextFrame();
    EXPECT_TRUE(grab->NotConsumed());
    grab->Consume();
    EXPECT_FALSE(grab->NotConsumed());
    EXPECT_TRUE(grab->PressedNow());  // consuming changes no other answer
    EXPECT_TRUE(grab->IsDown());
    // Space stays down here, so it is the new frame and not a release that ends the consumption.
    NextFrame();
    EXPECT_TRUE(grab->NotConsumed());
}

TEST_F(InputEventTest, MouseDirectionsUseTheThresholdAndTheClamp) {
    // A direction is active strictly beyond 225 and then pulls its own axis back to 250. So
    // -400,30 under kMouseLeft becomes -250,30, while 400,0 lies on the other side and is left
    // alone. The values are exact in a float, which allows EXPECT_EQ.
    const struct {
        int32_t code;
        float x, y;
        bool active;
        float afterX, afterY;
    } cases[] = {
        {in::kMouseLeft, -225, 0, false, -225, 0},
        {in::kMouseLeft, -225.5f, 0, true, -225.5f, 0},
        {in::kMouseLeft, -250, 0, true, -250, 0},
        {in::kMouseLeft, -400, 30, true, -250, 30},
        {in::kMouseLeft, 400, 0, false, 400, 0},
        {in::kMouseRight, 225, 0, false, 225, 0},
        {in::kMouseRight, 226, 0, true, 226, 0},
        {in::kMouseRight, 512, -9, true, 250, -9},
        {in::kMouseUp, 0, -225, false, 0, -225},
        {in::kMouseUp, 0, -384, true, 0, -250},
        {in::kMouseDown, 0, 225, false, 0, 225},
        {in::kMouseDown, 70, 300, true, 70, 250},
        {in::kMouseDown, 0, -300, false, 0, -300},
    };
    for (const auto& c : cases) {
        InputEvent* steer = Bind({{in::kMouse, c.code}});
        input->cursorX = c.x;
        input->cursorY = c.y;
        NextFrame();
        // This question has to come before the cursor checks, because the clamp is applied while
        // the binding is evaluated, not by NextFrame.
        EXPECT_EQ(steer->IsDown(), c.active) << c.code << " at " << c.x << "," << c.y;
        EXPECT_EQ(input->cursorX, c.afterX) << c.code << " at " << c.x << "," << c.y;
        EXPECT_EQ(input->cursorY, c.afterY) << c.code << " at " << c.x << "," << c.y;
    }
}

TEST_F(InputEventTest, KeyOfAMouseSteeredBindingRecentresTheCursor) {
    InputEvent* left = Bind({{in::kKeyboard, key::kLeft}, {in::kMouse, in::kMouseLeft}});
    EXPECT_EQ(left->resetsCursor, 1);
    // At -100 the mouse direction is still inactive, so the key alone makes the binding active.
    // Recentring clears both axes, though only a left direction is bound.
    input->cursorX = -100;
    input->cursorY = 40;
    devices.PressKey(key::kLeft);
    NextFrame();
    EXPECT_TRUE(left->IsDown());
    EXPECT_EQ(input->cursorX, 0);
    EXPECT_EQ(input->cursorY, 0);

    // Pushed left past the threshold: active and held at the clamp, so a
    // short move back lets it go.
    devices.ReleaseKey(key::kLeft);
    devices.MoveMouse(-300, 0);
    NextFrame();
    // NextFrame only polls the motion; UpdateCursor adds it to the cursor, giving -300. IsDown
    // then sees a value past -225 and clamps it to -250.
    input->UpdateCursor();
    EXPECT_TRUE(left->IsDown());
    EXPECT_EQ(input->cursorX, -250);
    // From the clamp, 26 to the right gives -224, inside the threshold, so the binding is
    // released. Without the clamp the cursor would be at -274 and still active.
    devices.MoveMouse(26, 0);
    NextFrame();
    input->UpdateCursor();
    EXPECT_FALSE(left->IsDown());
    EXPECT_TRUE(left->ReleasedNow());
}

// Codes 0 to 2 are buttons and do not set the flag. The flag asks only for a code of 3 or more, so
// 7 and 1000 set it too, even though they match no mouse input themselves.
TEST_F(InputEventTest, EveryMouseCodeFromThreeUpMakesAKeyRecentreTheCursor) {
    const struct {
        int32_t mouseCode;
        bool recentres;
    } cases[] = {{0, false}, {2, false}, {in::kMouseLeft, true}, {in::kMouseDown, true}, {7, true}, {1000, true}};
    for (const auto& c : cases) {
        InputEvent* binding = Bind({{in::kKeyboard, key::kSpace}, {in::kMouse, c.mouseCode}});
        EXPECT_EQ(binding->resetsCursor, c.recentres ? 1 : 0) << c.mouseCode;
        input->cursorX = -100;
        input->cursorY = 30;
        devices.PressKey(key::kSpace);
        NextFrame();
        EXPECT_TRUE(binding->IsDown()) << c.mouseCode;
        EXPECT_EQ(input->cursorX, c.recentres ? 0 : -100) << c.mouseCode;
        devices.ReleaseKey(key::kSpace);
        NextFrame();
    }
}

TEST_F(InputEventTest, BindingWithoutMouseDirectionsLeavesTheCursor) {
    // A mouse button and a stick direction are both present, to show that neither counts as a
    // mouse direction.
    InputEvent* jump = Bind({{in::kKeyboard, key::kSpace}, {in::kMouse, 0}, {in::kController, in::kStickUp}});
    EXPECT_EQ(jump->resetsCursor, 0);
    input->cursorX = -100;
    devices.PressKey(key::kSpace);
    NextFrame();
    EXPECT_TRUE(jump->IsDown());
    EXPECT_EQ(input->cursorX, -100);
}

TEST_F(InputEventTest, StickCountsOnlyAtFullDeflection) {
    // The stick reads -2 to 2 on each axis. Half deflection, 1 or -1, is not enough, and neither
    // is full deflection the wrong way or on the other axis.
    const struct {
        int32_t code, x, y;
        bool active;
    } cases[] = {
        {in::kStickLeft, -1, 0, false}, {in::kStickLeft, -2, 0, true},  {in::kStickLeft, 2, 0, false},
        {in::kStickRight, 1, 0, false}, {in::kStickRight, 2, 0, true},  {in::kStickUp, 0, -1, false},
        {in::kStickUp, 0, -2, true},    {in::kStickDown, 0, 1, false},  {in::kStickDown, 0, 2, true},
        {in::kStickDown, 2, 0, false},
    };
    for (const auto& c : cases) {
        InputEvent* move = Bind({{in::kController, c.code}});
        devices.SetStick(c.x, c.y);
        NextFrame();
        EXPECT_EQ(move->IsDown(), c.active) << c.code << " at " << c.x << "," << c.y;
    }

    // With a mouse direction in the same binding the stick recentres.
    InputEvent* steer = Bind({{in::kController, in::kStickLeft}, {in::kMouse, in::kMouseLeft}});
    input->cursorX = -100;
    devices.SetStick(-2, 0);
    NextFrame();
    EXPECT_TRUE(steer->IsDown());
    EXPECT_EQ(input->cursorX, 0);
}

TEST_F(InputEventTest, ButtonsOfEachDevice) {
    // The codes include the ends of the ranges: button 31 and key 255. Mouse buttons stop at 2
    // because code 3 is kMouseLeft, so a fourth button cannot be bound. The lambdas capture
    // nothing, which lets them convert to plain function pointers.
    const struct {
        InputPair pair;
        void (*press)(ScriptedInput&);
    } cases[] = {
        {{in::kMouse, 0}, [](ScriptedInput& d) { d.PressMouse(0); }},
        {{in::kMouse, 1}, [](ScriptedInput& d) { d.PressMouse(1); }},
        {{in::kMouse, 2}, [](ScriptedInput& d) { d.PressMouse(2); }},
        {{in::kController, 0}, [](ScriptedInput& d) { d.PressButton(0); }},
        {{in::kController, 31}, [](ScriptedInput& d) { d.PressButton(31); }},
        {{in::kKeyboard, 255}, [](ScriptedInput& d) { d.PressKey(255); }},
    };
    for (const auto& c : cases) {
        InputEvent* fire = Bind({c.pair});
        // An idle frame first proves that the binding is not down because of the previous case's
        // input.
        devices.ReleaseAll();
        NextFrame();
        EXPECT_FALSE(fire->IsDown()) << c.pair.device << "/" << c.pair.code;
        c.press(devices);
        NextFrame();
        EXPECT_TRUE(fire->IsDown()) << c.pair.device << "/" << c.pair.code;
    }
}

// Every key and button is held, the stick is fully left and up and the cursor is in the top left
// corner, so a code that was wrapped or read from the wrong place would show up as down.
TEST_F(InputEventTest, CodesWithNoMeaningNeverMatch) {
    for (int code = 0; code < kKeyCount; ++code) devices.PressKey(code);
    for (int b = 0; b < kMouseButtonCount; ++b) devices.PressMouse(b);
    for (int b = 0; b < kControllerButtonCount; ++b) devices.PressButton(b);
    devices.SetStick(-2, -2);
    input->cursorX = -512;
    input->cursorY = -384;
    // Codes just outside a range come with far ones; controller code 100 sits directly below
    // kStickLeft, which is 101. The last two pairs have usable codes but device numbers other than
    // 0, 1 and 2, so the device number alone must rule them out.
    const InputPair pairs[] = {
        {in::kKeyboard, -1}, {in::kKeyboard, 256},  {in::kKeyboard, 1 << 30}, {in::kMouse, -1},
        {in::kMouse, 7},     {in::kMouse, 1000},    {in::kController, -1},    {in::kController, 32},
        {in::kController, 100}, {in::kController, 105}, {3, 0},               {-1, 57},
    };
    for (const InputPair& p : pairs) {
        InputEvent* odd = Bind({p});
        NextFrame();
        EXPECT_FALSE(odd->IsDown()) << p.device << "/" << p.code;
    }
}

TEST_F(InputEventTest, PairOfAnAbsentDeviceNeverMatches) {
    devices.keyboardScript.failsToCreate = true;
    devices.controllerAttached = false;
    // SetUp has already opened working devices, so they must be made again for the script changes
    // to take effect.
    input->CreateDevices();
    InputEvent* both = Bind({{in::kKeyboard, key::kSpace}, {in::kController, 0}, {in::kMouse, 1}});
    devices.PressKey(key::kSpace);
    devices.PressButton(0);
    // A missing device is not polled, so these values survive NextFrame. The binding must check
    // that the device exists, not just its state.
    input->keys[key::kSpace] = kDownBit;  // stale state of a missing device
    input->joystickState.buttons[0] = kDownBit;
    NextFrame();
    EXPECT_FALSE(both->IsDown());
    // The mouse pair stands last, so this also shows that pairs of absent devices are skipped and
    // do not end the search.
    devices.PressMouse(1);
    NextFrame();
    EXPECT_TRUE(both->IsDown());
}

TEST_F(InputEventTest, NamesAreFoundExactly) {
    // Case and trailing spaces count, an empty name is valid, and the second "Jump" is loaded but
    // cannot be reached by name.
    Load(InputBlock()
             .Add("Jump", {{in::kKeyboard, key::kSpace}})
             .Add("jump", {{in::kKeyboard, 30}})
             .Add("Jump", {{in::kKeyboard, 31}})
             .Add("", {}));
    ASSERT_EQ(input->eventCount(), 4);
    EXPECT_EQ(input->GetEvent("Jump"), input->events[0].get());  // the first of that name
    EXPECT_EQ(input->GetEvent("jump"), input->events[1].get());
    EXPECT_EQ(input->GetEvent(""), input->events[3].get());
    // EXPECT_EXIT runs the call in a child process, so the exit does not end the test run. The
    // brackets are escaped because the message is matched as a regular expression.
    EXPECT_EXIT(input->GetEvent("JUMP"), ::testing::ExitedWithCode(1), "Error: Can't get input \\[JUMP\\]");
    EXPECT_EXIT(input->GetEvent("Jump "), ::testing::ExitedWithCode(1), "Error: Can't get input \\[Jump \\]");
}

TEST_F(InputEventTest, UnknownNameIsFatalAlsoWithNoTable) {
    EXPECT_EQ(input->eventCount(), 0);
    EXPECT_EXIT(input->GetEvent("Fire"), ::testing::ExitedWithCode(1), "Error: Can't get input \\[Fire\\]");
}

TEST_F(InputEventTest, RecordsLoadInFileOrder) {
    Load(InputBlock()
             .Add("Left", {{in::kKeyboard, key::kLeft}, {in::kController, in::kStickLeft}, {in::kMouse, in::kMouseLeft}})
             .Add("None", {}));
    ASSERT_EQ(input->eventCount(), 2);
    const InputEvent& left = *input->events[0];
    EXPECT_EQ(left.name, "Left");
    EXPECT_EQ(left.count, 3);
    // Devices and codes are parallel lists: entry i of both makes one pair, so 2 goes with 101,
    // the left stick direction.
    EXPECT_EQ(left.devices, (std::vector<int32_t>{0, 2, 1}));
    EXPECT_EQ(left.codes, (std::vector<int32_t>{203, 101, 3}));
    EXPECT_EQ(left.resetsCursor, 1);
    EXPECT_EQ(input->events[1]->count, 0);
    NextFrame();
    // With no pairs there is nothing to match, so the binding is valid but stays up.
    EXPECT_FALSE(input->events[1]->IsDown());
}

TEST_F(InputEventTest, NegativeCountGivesNoTable) {
    writer::Bytes b;
    // A negative count loads as an empty table and is not treated as corrupt, unlike a positive
    // count that the file cannot fill.
    b.i32(-5);
    content_.write("Input.bin", std::string(b.data.begin(), b.data.end()));
    FileStream s(content_.path("Input.bin"), "rb");
    input->LoadEvents(s);
    EXPECT_EQ(input->eventCount(), 0);
}

TEST_F(InputEventTest, MalformedBlocksAreCorrupt) {
    // Each case ends the data at a different point. "truncated pair" promises two pairs, four
    // numbers, but holds three: 0 and 57, then a device 1 without its code. "record missing"
    // promises two records and holds one.
    const struct {
        const char* name;
        writer::Bytes bytes;
    } cases[] = {
        {"truncated count", writer::Bytes().u8(1)},
        {"count past the end", writer::Bytes().i32(1000000000)},
        {"pair count past the end", writer::Bytes().i32(1).text("A").i32(0x7fffffff)},
        {"truncated pair", writer::Bytes().i32(1).text("A").i32(2).i32(0).i32(57).i32(1)},
        {"record missing", writer::Bytes().i32(2).raw(InputBlock::Record("A", {{0, 57}}))},
    };
    for (const auto& c : cases) {
        content_.write("Input.bin", std::string(c.bytes.data.begin(), c.bytes.data.end()));
        // The load exits in the child process, so the input of this process stays as it was for
        // the next case.
        EXPECT_EXIT(
            {
                FileStream s(content_.path("Input.bin"), "rb");
                input->LoadEvents(s);
            },
            ::testing::ExitedWithCode(1), "Corrupt file")
            << c.name;
    }
}

}  // namespace
