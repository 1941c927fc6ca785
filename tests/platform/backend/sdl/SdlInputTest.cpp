/*
 * Tests the path from SDL events to the state the game reads: keys, mouse, typed characters and
 * controllers. Events are queued, handed to the device listeners by a pump, and turned into
 * per-frame state by Input::Update, so a test has to pump before it polls. Most tests use a
 * fixture without a window, a few go through a real Window's pump, and the last runs in a child
 * process against an X server. The globals g_game, g_input and g_window point at objects of the
 * running test and are cleared before those objects die.
 */
#include "platform/backend/sdl/SdlInput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>

#include "core/Globals.h"
#include "platform/Input.h"
#include "platform/Window.h"
#include "platform/backend/InputKeys.h"
#include "platform/backend/sdl/SdlEvents.h"
#include "script/Game.h"
#include "support/FakeX11Input.h"
#include "support/TempContent.h"
#include "support/Xvfb.h"

namespace {

// The real SDL backend on the dummy video driver, driven by events pushed
// into SDL's queue and pumped here as the window's pump would.
class SdlInputTest : public ::testing::Test {
protected:
    // The video subsystem comes first because it brings up SDL's event queue, and g_game and
    // g_input are set before CreateDevices runs. The closing pump drains whatever start-up queued,
    // so a test begins with only its own events.
    void SetUp() override {
        ASSERT_TRUE(sdl::AcquireSubsystem(SDL_INIT_VIDEO)) << SDL_GetError();
        time = 1.0;
        deltaTime = 0.02f;
        g_game = &game;
        input = std::make_unique<Input>();
        g_input = input.get();
        input->CreateDevices();
        Pump();
    }
    void TearDown() override {
        // The global is cleared before the object goes, so nothing can reach a destroyed Input
        // through it. The devices are destroyed while SDL's video subsystem is still held.
        g_input = nullptr;
        input.reset();
        g_game = nullptr;
        sdl::ReleaseSubsystem(SDL_INIT_VIDEO);
    }

    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // value on error, so only 1 will do. A failed assertion leaves just this helper; the test
    // itself runs on.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // Tests that only look at key state may leave out the keysym; those that check typed
    // characters pass it as well.
    static void Key(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym = SDLK_UNKNOWN) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = sym;
        Push(e);
    }
    static void Text(const char* text) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = SDL_TEXTINPUT;
        // Copying at most one byte less than the buffer keeps the last zero from the memset, so a
        // long text is cut but still terminated.
        std::strncpy(e.text.text, text, sizeof e.text.text - 1);
        Push(e);
    }
    static void Motion(int dx, int dy) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = SDL_MOUSEMOTION;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        Push(e);
    }
    static void Button(Uint32 type, Uint8 button) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        e.button.button = button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        Push(e);
    }
    static void FocusLost() {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        Push(e);
    }
    static void Pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) sdl::DispatchEvent(e);
    }
    // Events are delivered before the poll so that Update sees them in the same frame. The clock
    // moves on by 0.02 each time.
    void Frame() {
        Pump();
        time += deltaTime;
        input->Update();
    }
    // Needs only a pump beforehand, not a poll. The result is 0 when no character is waiting.
    uint16_t Typed() {
        input->TranslateChar();
        return input->typedChar;
    }

    Game game;
    // These are references into game, so advancing time here advances the clock the game reads.
    // They have to be declared after game, since members are initialised in declaration order.
    double& time = game.time;
    float& deltaTime = game.deltaTime;
    std::unique_ptr<Input> input;
};

TEST_F(SdlInputTest, PushedKeyEventsDriveTheKeyboard) {
    ASSERT_TRUE(input->keyboard);
    Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
    Frame();
    EXPECT_TRUE(input->IsKeyDown(key::kSpace));
    EXPECT_TRUE(input->IsKeyDown(key::kLeft));
    EXPECT_TRUE(input->KeyPressedOnce(key::kSpace));
    Key(SDL_KEYUP, SDL_SCANCODE_SPACE);
    Frame();
    EXPECT_FALSE(input->IsKeyDown(key::kSpace));
    EXPECT_TRUE(input->IsKeyDown(key::kLeft));  // no key-up yet
}

// Press and release arrive in a single pump, so the key is already up when the poll comes. The
// press still has to show for one poll and be gone at the next; reading only the current level
// would lose quick taps.
TEST_F(SdlInputTest, AKeyOrButtonTappedBetweenTwoPollsIsSeenOnce) {
    Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    Key(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    Frame();
    EXPECT_TRUE(input->KeyPressedOnce(key::kEscape));
    EXPECT_EQ(input->mouseState.buttons[0], kDownBit);
    Frame();
    EXPECT_FALSE(input->IsKeyDown(key::kEscape));
    EXPECT_EQ(input->mouseState.buttons[0], 0);
    // A release and a new press in one gap keep the key down.
    Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    Frame();
    Key(SDL_KEYUP, SDL_SCANCODE_SPACE);
    Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    Frame();
    EXPECT_TRUE(input->IsKeyDown(key::kSpace));
}

TEST_F(SdlInputTest, LosingFocusReleasesEveryKeyAndButton) {
    Key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    Frame();
    EXPECT_TRUE(input->IsKeyDown(key::kRight));
    EXPECT_TRUE(input->AnyInputDown());
    FocusLost();
    Frame();  // the input was lost: zero, and acquired again
    EXPECT_FALSE(input->AnyInputDown());
    Frame();
    EXPECT_FALSE(input->IsKeyDown(key::kRight));
    EXPECT_FALSE(input->AnyInputDown());
    // A fresh key-down is needed here: the press from before the focus loss does not come back by
    // itself.
    Key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT);
    Frame();
    EXPECT_TRUE(input->IsKeyDown(key::kRight));
}

// Motion is summed and then cleared by the poll: 3 + 4 gives 7 and -2 + 10 gives 8, and the next
// poll without motion reads 0 rather than repeating them.
TEST_F(SdlInputTest, MouseMotionAddsUpBetweenPolls) {
    ASSERT_TRUE(input->mouse);
    Motion(3, -2);
    Motion(4, 10);
    Frame();
    EXPECT_EQ(input->mouseState.lX, 7);
    EXPECT_EQ(input->mouseState.lY, 8);
    Frame();
    EXPECT_EQ(input->mouseState.lX, 0);
    EXPECT_EQ(input->mouseState.lY, 0);
    Motion(-30, 0);
    Frame();
    // UpdateCursor applies only the latest poll's motion. The earlier 7 was polled without a call
    // to it, so the cursor ends at -30 and not at -23.
    input->UpdateCursor();
    EXPECT_EQ(input->cursorX, -30);
}

TEST_F(SdlInputTest, FourMouseButtons) {
    const struct {
        Uint8 sdlButton;
        int index;
    } cases[] = {{SDL_BUTTON_LEFT, 0}, {SDL_BUTTON_RIGHT, 1}, {SDL_BUTTON_MIDDLE, 2}, {SDL_BUTTON_X1, 3}};
    for (const auto& c : cases) {
        Button(SDL_MOUSEBUTTONDOWN, c.sdlButton);
        Frame();
        // The whole array is compared, so a press that also lands in another slot is caught.
        for (int i = 0; i < kMouseButtonCount; ++i)
            EXPECT_EQ(input->mouseState.buttons[i], i == c.index ? kDownBit : 0) << int(c.sdlButton) << " " << i;
        Button(SDL_MOUSEBUTTONUP, c.sdlButton);
        Frame();
        EXPECT_FALSE(input->AnyInputDown());
    }
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X2);  // a fifth button is not read
    Frame();
    EXPECT_FALSE(input->AnyInputDown());
}

// A character is made of two events: a key-down opens it and the text that follows supplies the
// letter. Keys for which SDL sends no text, such as Return, get their character from the key-down
// alone.
TEST_F(SdlInputTest, TypedCharactersFollowTheKeyDown) {
    Key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a);
    Text("a");
    Pump();
    EXPECT_EQ(Typed(), 'a');

    // A shifted key: Shift's own key-down types nothing and is replaced.
    Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT);
    Key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a);
    Text("A");
    Pump();
    EXPECT_EQ(Typed(), 'A');

    const struct {
        SDL_Scancode scancode;
        SDL_Keycode sym;
        uint16_t expected;
    } controls[] = {
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 8}, {SDL_SCANCODE_TAB, SDLK_TAB, 9},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, 13},      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 13},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 27},      {SDL_SCANCODE_F9, SDLK_F9, 0},
    };
    for (const auto& c : controls) {
        Key(SDL_KEYDOWN, c.scancode, c.sym);
        Pump();
        EXPECT_EQ(Typed(), c.expected) << SDL_GetScancodeName(c.scancode);
    }

    // Only the first text after a key-down counts; text outside printable
    // ASCII types nothing.
    Key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a);
    Text("a");
    Text("b");
    Pump();
    EXPECT_EQ(Typed(), 'a');
    // No key-down precedes this text and the last character has been taken, so there is nothing
    // for it to complete.
    Text("c");
    Pump();
    EXPECT_EQ(Typed(), 0);
    Key(SDL_KEYDOWN, SDL_SCANCODE_E, SDLK_e);
    // The two UTF-8 bytes of an accented e, both above the ASCII range.
    Text("\xc3\xa9");
    Pump();
    EXPECT_EQ(Typed(), 0);
}

TEST_F(SdlInputTest, KeyTableUsesTheEngineNumbering) {
    const struct {
        SDL_Scancode scancode;
        int32_t code;
    } cases[] = {
        {SDL_SCANCODE_ESCAPE, 1},  {SDL_SCANCODE_1, 2},        {SDL_SCANCODE_0, 11},
        {SDL_SCANCODE_BACKSPACE, 14}, {SDL_SCANCODE_Q, 16},    {SDL_SCANCODE_RETURN, 28},
        {SDL_SCANCODE_A, 30},      {SDL_SCANCODE_LSHIFT, 42},  {SDL_SCANCODE_Z, 44},
        {SDL_SCANCODE_SPACE, 57},  {SDL_SCANCODE_F1, 59},      {SDL_SCANCODE_F9, 67},
        {SDL_SCANCODE_F10, 68},    {SDL_SCANCODE_F11, 87},     {SDL_SCANCODE_F12, 88},
        {SDL_SCANCODE_KP_0, 82},   {SDL_SCANCODE_KP_ENTER, 156}, {SDL_SCANCODE_RCTRL, 157},
        {SDL_SCANCODE_RALT, 184},  {SDL_SCANCODE_HOME, 199},   {SDL_SCANCODE_UP, 200},
        {SDL_SCANCODE_LEFT, 203},  {SDL_SCANCODE_RIGHT, 205},  {SDL_SCANCODE_DOWN, 208},
        {SDL_SCANCODE_DELETE, 211}, {SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(sdl::KeyCodeFromScancode(c.scancode), c.code) << c.scancode;

    // Every letter, digit and function key has a code of its own.
    std::set<int32_t> seen;
    // Scancodes from A to F12 are contiguous, so the loop also covers Return, Space and the
    // punctuation keys between them. Codes must stay within 1 to 255, and the set's insert fails
    // as soon as two scancodes share one.
    for (int s = SDL_SCANCODE_A; s <= SDL_SCANCODE_F12; ++s) {
        int32_t code = sdl::KeyCodeFromScancode(static_cast<SDL_Scancode>(s));
        if (s == SDL_SCANCODE_NONUSHASH) continue;  // the backslash key of other layouts
        EXPECT_GT(code, 0) << SDL_GetScancodeName(static_cast<SDL_Scancode>(s));
        EXPECT_LT(code, 256);
        EXPECT_TRUE(seen.insert(code).second) << SDL_GetScancodeName(static_cast<SDL_Scancode>(s));
    }
    // One value just below the scancode range and one just past its end: both must give 0 instead
    // of indexing outside a table.
    EXPECT_EQ(sdl::KeyCodeFromScancode(static_cast<SDL_Scancode>(-1)), 0);
    EXPECT_EQ(sdl::KeyCodeFromScancode(static_cast<SDL_Scancode>(SDL_NUM_SCANCODES)), 0);
}

// The expected values match twice the axis's fraction rounded to the nearest whole number: 24000 /
// 32767 * 2 is about 1.46 and gives 1, 25000 gives about 1.53 and so 2. The negative end reaches
// one further than the positive, yet -32768 must still stop at -2.
TEST(SdlInputAxis, AxesScaleToTwoWithADeadZone) {
    const struct {
        int32_t raw, scaled;
    } cases[] = {
        {0, 0},       {327, 0},     {-327, 0},    {8000, 0},      {12000, 1},    {16384, 1},
        {-16384, -1}, {24000, 1},   {25000, 2},   {32767, 2},     {-32768, -2},  {-32767, -2},
    };
    for (const auto& c : cases) EXPECT_EQ(sdl::ScaleAxis(c.raw), c.scaled) << c.raw;
}

TEST_F(SdlInputTest, NoControllerAttachedIsNormal) {
    if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a controller is attached to this machine";
    EXPECT_FALSE(input->joystick);
    // Polling has to work with no joystick object at all.
    Frame();
    EXPECT_FALSE(input->AnyInputDown());
}

// A virtual controller stands in for a real one.
TEST_F(SdlInputTest, ControllerPluggedInLaterIsPickedUpAtTheNextCreation) {
    // The test holds the subsystem itself, so the virtual controller survives while Input drops
    // and remakes its devices.
    ASSERT_TRUE(sdl::AcquireSubsystem(SDL_INIT_GAMECONTROLLER)) << SDL_GetError();
    if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a controller is attached to this machine";
    EXPECT_FALSE(input->joystick);
    // Six axes, fifteen buttons and no hats. The returned device index is used to open and detach
    // it, while its axes and buttons are set through the opened handle.
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* handle = SDL_JoystickOpen(index);
    ASSERT_TRUE(handle) << SDL_GetError();
    Frame();
    EXPECT_FALSE(input->joystick);  // not until the devices are made again

    input->Reacquire();
    ASSERT_TRUE(input->joystick);
    const struct {
        Sint16 x, y;
        int32_t lX, lY;
    } cases[] = {{0, 0, 0, 0}, {-32768, 32767, -2, 2}, {16384, -16384, 1, -1}, {200, -200, 0, 0}};
    for (const auto& c : cases) {
        SDL_JoystickSetVirtualAxis(handle, 0, c.x);
        SDL_JoystickSetVirtualAxis(handle, 1, c.y);
        // Virtual values take effect only at a joystick update, so this has to come between
        // setting them and the poll.
        SDL_JoystickUpdate();
        Frame();
        EXPECT_EQ(input->joystickState.lX, c.lX) << c.x;
        EXPECT_EQ(input->joystickState.lY, c.lY) << c.y;
    }
    // The last case left the axes at 200 and -200, which scale to 0, so a slightly off-centre
    // stick does not count as input.
    EXPECT_FALSE(input->AnyInputDown());
    SDL_JoystickSetVirtualButton(handle, 0, SDL_PRESSED);
    SDL_JoystickUpdate();
    Frame();
    EXPECT_EQ(input->joystickState.buttons[0], kDownBit);
    EXPECT_TRUE(input->AnyInputDown());

    // Unplugged while held: the poll fails and the state reads zero.
    SDL_JoystickClose(handle);
    SDL_JoystickDetachVirtual(index);
    Frame();
    EXPECT_EQ(input->joystickState.buttons[0], 0);
    EXPECT_FALSE(input->AnyInputDown());
    // Making the devices again finds no controller and leaves the joystick empty.
    input->Reacquire();
    EXPECT_FALSE(input->joystick);
    sdl::ReleaseSubsystem(SDL_INIT_GAMECONTROLLER);
}

// Virtual pads stand in for real ones: a game controller's buttons take the
// classic pad numbers, a plain joystick keeps its own.
TEST_F(SdlInputTest, PadButtonsAreNumberedInTheClassicOrderAndJoysticksKeepTheirOwn) {
    ASSERT_TRUE(sdl::AcquireSubsystem(SDL_INIT_GAMECONTROLLER)) << SDL_GetError();
    if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a controller is attached to this machine";
    // The position in this array is the button number content uses. It has fifteen entries, as
    // many as the virtual game controller has buttons, so every number in the loop below finds
    // one.
    const SDL_GameControllerButton padOrder[] = {
        SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,           SDL_CONTROLLER_BUTTON_X,
        SDL_CONTROLLER_BUTTON_Y,          SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
        SDL_CONTROLLER_BUTTON_BACK,       SDL_CONTROLLER_BUTTON_START,       SDL_CONTROLLER_BUTTON_LEFTSTICK,
        SDL_CONTROLLER_BUTTON_RIGHTSTICK, SDL_CONTROLLER_BUTTON_GUIDE,       SDL_CONTROLLER_BUTTON_DPAD_UP,
        SDL_CONTROLLER_BUTTON_DPAD_DOWN,  SDL_CONTROLLER_BUTTON_DPAD_LEFT,   SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
    };
    const struct {
        const char* name;
        SDL_JoystickType type;
        int buttons;
    } pads[] = {{"game controller", SDL_JOYSTICK_TYPE_GAMECONTROLLER, 15}, {"joystick", SDL_JOYSTICK_TYPE_UNKNOWN, 12}};
    for (const auto& pad : pads) {
        SCOPED_TRACE(pad.name);
        int index = SDL_JoystickAttachVirtual(pad.type, 2, pad.buttons, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* handle = SDL_JoystickOpen(index);
        ASSERT_TRUE(handle) << SDL_GetError();
        input->Reacquire();
        ASSERT_TRUE(input->joystick);
        bool controller = pad.type == SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // SDL must agree about the kind of pad, since only a game controller has a mapping to look
        // buttons up in.
        ASSERT_EQ(SDL_IsGameController(index) == SDL_TRUE, controller);
        SDL_GameController* mapped = controller ? SDL_GameControllerOpen(index) : nullptr;
        for (int number = 0; number < pad.buttons; ++number) {
            // The physical button that content's number names, through the
            // pad's own mapping.
            int physical = number;
            if (mapped) {
                SDL_GameControllerButtonBind bind = SDL_GameControllerGetBindForButton(mapped, padOrder[number]);
                ASSERT_EQ(bind.bindType, SDL_CONTROLLER_BINDTYPE_BUTTON) << number;
                physical = bind.value.button;
            }
            SDL_JoystickSetVirtualButton(handle, physical, SDL_PRESSED);
            SDL_JoystickUpdate();
            Frame();
            // One button is held at a time and all slots are read, so a wrong number shows both as
            // a missing press and as an extra one.
            for (int i = 0; i < kControllerButtonCount; ++i)
                EXPECT_EQ(input->joystickState.buttons[i], i == number ? kDownBit : 0) << "button " << number << " read " << i;
            SDL_JoystickSetVirtualButton(handle, physical, SDL_RELEASED);
            SDL_JoystickUpdate();
        }
        if (mapped) SDL_GameControllerClose(mapped);
        SDL_JoystickClose(handle);
        // The devices are released before the pad is detached, so nothing holds it open, and made
        // again afterwards so that the next pad starts without a leftover joystick.
        input->Release();
        SDL_JoystickDetachVirtual(index);
        input->Reacquire();
    }
    sdl::ReleaseSubsystem(SDL_INIT_GAMECONTROLLER);
}

TEST_F(SdlInputTest, DevicesStopListeningWhenReleased) {
    input->Release();
    Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    Key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a);
    Text("a");
    Pump();  // nothing listens: events of the gap are not kept
    // Pushed events do not change SDL's own key state, so the remade keyboard finds Space up,
    // although its key-down was dispatched during the gap.
    input->Reacquire();
    Frame();
    EXPECT_FALSE(input->IsKeyDown(key::kSpace));
    EXPECT_EQ(Typed(), 0);
    Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    Frame();
    EXPECT_TRUE(input->IsKeyDown(key::kSpace));
}

// A 64 x 48 window with the game and the input devices on it, as the
// start-up makes them, and one frame's pump and poll.
struct WindowedInput {
    WindowedInput() {
        game.time = 1.0;
        game.deltaTime = 0.02f;
        g_game = &game;
        window.SetFullscreen(false);
        window.SetSize(64, 48);
        // A constructor cannot use ASSERT, so the result is kept for the test to check before it
        // goes on.
        opened = window.Init();
        g_window = &window;
        g_input = &input;
        input.CreateDevices();
    }
    ~WindowedInput() {
        g_input = nullptr;
        g_window = nullptr;
        g_game = nullptr;
    }
    // Device 0 takes a key code and device 1 a mouse button index. The event is owned by
    // input.events, so the returned pointer is good only while the entry stays there.
    InputEvent* Bind(const char* name, int32_t device, int32_t code) {
        input.events.push_back(std::make_unique<InputEvent>(name, std::vector<int32_t>{device}, std::vector<int32_t>{code}));
        return input.GetEvent(name);
    }
    void Frame() {
        window.PumpMessages();
        game.time += game.deltaTime;
        input.Update();
    }

    TempContent content;
    Game game;
    // Declared before input so that it is destroyed after it: the devices go while their window
    // still exists.
    Window window;
    Input input;
    bool opened = false;
};

// The whole road on the dummy driver: SDL's queue, the window's pump, the
// devices, the poll and the typed character.
TEST(SdlInputWindow, TheWindowsPumpDrivesTheDevices) {
    WindowedInput w;
    ASSERT_TRUE(w.opened);
    Window& window = w.window;
    Input& input = w.input;
    Game& game = w.game;
    w.Bind("Click", 1, 0);

    // One event is reused for all four pushes, as SDL copies it into the queue. SDL_Event is a
    // union, so it is cleared each time to keep fields of the previous kind from being read as
    // part of the next.
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_H;
    e.key.keysym.sym = SDLK_h;
    SDL_PushEvent(&e);
    std::memset(&e, 0, sizeof e);
    e.type = SDL_TEXTINPUT;
    std::strcpy(e.text.text, "h");
    SDL_PushEvent(&e);
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&e);
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = 100;
    SDL_PushEvent(&e);

    EXPECT_FALSE(window.PumpMessages());
    game.time += game.deltaTime;
    input.Update();
    // 0x23 is 35, the code for H, five keys along the row from A at 30.
    EXPECT_TRUE(input.IsKeyDown(0x23));
    EXPECT_TRUE(input.GetEvent("Click")->PressedNow());
    input.UpdateCursor();
    // The origin is the middle of the view, so the motion of 100 stops at half the width, 64 / 2 =
    // 32.
    EXPECT_EQ(input.cursorX, 32);  // held inside the 64-unit view
    input.TranslateChar();
    EXPECT_EQ(input.typedChar, 'h');
}

// A key and a mouse button held by the user through a device reset: the new
// devices start from what SDL knows is held, so neither reads released nor
// is pressed a second time. Pushed events do not reach SDL's own state, so
// the presses come from a real X server.
constexpr int kNoFakeInput = 4;

void holdThroughADeviceReset() {
    WindowedInput w;
    ASSERT_TRUE(w.opened);
    Input& input = w.input;
    InputEvent* jump = w.Bind("Jump", 0, key::kSpace);
    InputEvent* fire = w.Bind("Fire", 1, 0);

    FakeX11Input user(std::getenv("DISPLAY"));
    // Ends the child at once with the agreed code, without running destructors.
    if (!user.available()) _exit(kNoFakeInput);
    auto frame = [&] { w.Frame(); };
    // Frames until the devices show what the user did, or some waiting.
    auto frameUntil = [&](const std::function<bool()>& seen, Uint32 ms = 1000) {
        Uint32 start = SDL_GetTicks();
        do {
            frame();
            if (seen()) return true;
        } while (SDL_GetTicks() - start < ms);
        return false;
    };
    // A click reaches the window only once it is shown and the pointer has
    // entered it; the window then has the keyboard too.
    bool exposed = false, entered = false;
    int listener = sdl::AddEventListener([&](const SDL_Event& e) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) exposed = true;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_ENTER) entered = true;
    });
    ASSERT_TRUE(frameUntil([&] { return exposed; }));
    // The pointer has to land inside the small window, or the wait for its enter event runs out.
    user.MovePointer(512, 384);
    ASSERT_TRUE(frameUntil([&] { return entered; }));
    sdl::RemoveEventListener(listener);
    // Clicks are lost until SDL has taken the pointer for its relative mode,
    // a moment after the pointer came in: press again until one is seen.
    bool clicked = false;
    for (int attempt = 0; attempt < 50 && !clicked; ++attempt) {
        // A press that was missed is released again so that the next attempt is a new press; the
        // one that is seen stays held for the rest of the test. Fifty attempts of about 50 ms give
        // up after roughly 2.5 seconds.
        user.Button(1, true);
        clicked = frameUntil([&] { return input.mouseState.buttons[0] == kDownBit; }, 50);
        if (!clicked) user.Button(1, false);
    }
    ASSERT_TRUE(clicked);
    EXPECT_TRUE(fire->PressedNow());
    user.Key("space", true);
    ASSERT_TRUE(frameUntil([&] { return input.IsKeyDown(key::kSpace); }));
    EXPECT_TRUE(jump->PressedNow());

    input.Release();
    input.Reacquire();
    // The first frame shows whether the new devices started from the held state, and the other two
    // catch a press or release reported late. Held without an edge means IsDown is true while
    // PressedNow and ReleasedNow are false.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        frame();
        EXPECT_TRUE(input.IsKeyDown(key::kSpace));
        EXPECT_EQ(input.mouseState.buttons[0], kDownBit);
        for (InputEvent* held : {jump, fire}) {
            EXPECT_TRUE(held->IsDown()) << held->name;
            EXPECT_FALSE(held->PressedNow()) << held->name;
            EXPECT_FALSE(held->ReleasedNow()) << held->name;
        }
    }

    // Letting go must still get through, which shows that the new devices follow live events and
    // not just their starting state.
    user.Key("space", false);
    user.Button(1, false);
    EXPECT_TRUE(frameUntil([&] { return !input.IsKeyDown(key::kSpace) && input.mouseState.buttons[0] == 0; }));
    EXPECT_FALSE(jump->IsDown());
    EXPECT_FALSE(fire->IsDown());
}

TEST(SdlInputX11, AKeyAndAButtonHeldThroughADeviceResetStayDown) {
    RealWindowRun run = RunInRealWindow(holdThroughADeviceReset);
    if (!run.serverStarted) GTEST_SKIP() << "No X server can run here: Xvfb could not be started";
    // This has to come before the final check, where exit code 4 would count as a failure.
    if (run.child.exited && run.child.exitCode == kNoFakeInput) GTEST_SKIP() << "No XTest library to press keys with";
    EXPECT_TRUE(run.child.exited && run.child.exitCode == 0) << run.child.Describe();
}

}  // namespace
