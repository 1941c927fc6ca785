/*
 * Polls the devices into plain state buffers once per Update, and everything else reads those
 * buffers rather than the hardware. Typed characters take another path: the backend's callback
 * stores one at any moment, and TranslateChar hands it over as typedChar. Device pointers double
 * as availability flags, so readers test them before looking at the state. Init ties the devices
 * to window resets, which drop and recreate them while bindings, latches and cursor stay in this
 * object.
 */
#include "platform/Input.h"

#include <cstring>

#include "core/Console.h"
#include "core/Data.h"
#include "core/FileStream.h"
#include "core/Globals.h"
#include "platform/Window.h"
#include "script/Game.h"
#include "platform/backend/InputKeys.h"

namespace {

// The cursor moves this many view units per second under the arrow keys; the
// stick's -2..2 reaches the same speed at full deflection.
constexpr float kKeyCursorSpeed = 250;
constexpr float kStickCursorSpeed = 125;

// A binding record is at least a name length and a pair count.
constexpr int32_t kMinEventRecordBytes = 1 + 4;

bool isDown(uint8_t state) { return (state & kDownBit) != 0; }

}  // namespace

Input::Input() = default;

Input::~Input() {
    // The listener's callbacks capture this object, so they must be gone before it is. An id of 0
    // means none was registered.
    if (resetListener_) Window::RemoveResetListener(resetListener_);
    events.clear();
    Release();
}

double Input::GameTime() { return g_game ? g_game->time : 0; }
float Input::DeltaTime() { return g_game ? g_game->deltaTime : 0; }

// Without a window the view has the window's default size.
float Input::viewHalfWidth() { return g_window ? g_window->halfWidth : 512.0f; }
float Input::viewHalfHeight() { return g_window ? g_window->halfHeight : 384.0f; }

// Calling this again recreates the devices and rereads the bindings but keeps the one reset
// listener. Without a data file the bindings stay as they are.
bool Input::Init() {
    CreateDevices();
    // A device reset (or a new window) takes the devices away and gives them back.
    if (!resetListener_)
        resetListener_ = Window::AddResetListener([this] { Release(); }, [this] { Reacquire(); });
    if (g_data) {
        std::unique_ptr<FileStream> stream = g_data->OpenStreamAt(g_data->inputBlock);
        LoadEvents(*stream);
    }
    return true;
}

void Input::CreateDevices() {
    // Made again after every device reset; never keep two sets.
    Release();
    InputBackend* backend = GetInputBackend();
    if (!backend->Open([this](uint16_t character) { SetKeyMessage(character); }))
        Console::Error("Failed to create input");
    // Set after a successful open, so that Release closes the backend only when there is something
    // to close.
    opened = true;

    keyboard = backend->CreateKeyboard();
    if (keyboard) {
        keyboard->Acquire();
        Console::LogLine("Init keyboard successfully");
    }
    mouse = backend->CreateMouse();
    if (mouse) {
        mouse->Acquire();
        Console::LogLine("Init mouse successfully");
    }
    // The controller is acquired by its first poll.
    joystick = backend->CreateController();
    if (joystick) Console::LogLine("Init joystick successfully");
}

void Input::LoadEvents(FileStream& stream) {
    // Pointers handed out by GetEvent die here; callers must look their bindings up again after a
    // reload.
    events.clear();
    int32_t n = stream.ReadCount(kMinEventRecordBytes);
    events.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) events.push_back(std::make_unique<InputEvent>(stream));
    stream.Require(true);
}

void Input::Update() {
    // A device that lost its input is acquired again once; its state stays
    // zero for this frame and the next poll tries again.
    if (mouse) {
        // Mouse movement is relative, so a stale reading would push the cursor again. It is
        // cleared a second time on failure in case the read left partial data.
        mouseState = MouseState();
        if (!mouse->ReadState(mouseState)) {
            mouseState = MouseState();
            mouse->Acquire();
        }
    }
    if (keyboard) {
        std::memset(keys, 0, sizeof keys);
        if (!keyboard->ReadState(keys)) {
            std::memset(keys, 0, sizeof keys);
            keyboard->Acquire();
        }
    }
    if (joystick) {
        joystickState = ControllerState();
        // Unlike the mouse and keyboard, the controller is still read in the frame that acquires
        // it again.
        if (!joystick->Poll()) joystick->Acquire();
        joystick->ReadState(joystickState);
    }
}

bool Input::IsKeyDown(int32_t code) const {
    return keyboard && code >= 0 && code < kKeyCount && isDown(keys[code]);
}

// The latch is rearmed only by a call that finds the key up. Called each frame on a key held for
// three frames, this gives true, false, false; a release that falls between two calls goes
// unnoticed. Callers share the latch, so the first to ask about a key takes the press.
bool Input::KeyPressedOnce(int32_t code) {
    if (code < 0 || code >= kKeyCount) return false;
    if (!IsKeyDown(code)) {
        keyLatch[code] = 0;
        return false;
    }
    if (keyLatch[code]) return false;
    keyLatch[code] = 1;
    return true;
}

// Movement of the mouse or the stick does not count, only buttons and keys.
bool Input::AnyInputDown() const {
    if (keyboard) {
        for (int i = 0; i < kKeyCount; ++i)
            if (i != key::kEscape && isDown(keys[i])) return true;
    }
    if (mouse) {
        for (uint8_t button : mouseState.buttons)
            if (isDown(button)) return true;
    }
    if (joystick) {
        for (uint8_t button : joystickState.buttons)
            if (isDown(button)) return true;
    }
    return false;
}

// One latch covers all devices: a second key pressed while the first is held is not a new press.
// Everything must be up at the time of a call before this can return true again, unless Clear
// drops the latch.
bool Input::AnyInputPressedOnce() {
    if (!AnyInputDown()) {
        anyLatch = 0;
        return false;
    }
    if (anyLatch) return false;
    anyLatch = 1;
    return true;
}

void Input::SetKeyMessage(uint16_t character) {
    keyMessagePending = true;
    keyMessageChar = character;
}

void Input::TranslateChar() {
    // Zero stands both for no key-down and for one that types nothing. typedChar then holds until
    // the next call or Clear.
    typedChar = keyMessagePending ? keyMessageChar : 0;
    keyMessagePending = false;
    keyMessageChar = 0;
}

// The first device with input wins and the rest are ignored. Mouse counts are already a distance
// and are added unscaled; keys and stick are speeds and need the frame time. At dt 0.02 a held
// arrow moves 250 * 0.02 = 5 units, and a stick reading of 2 moves 2 * 0.02 * 125 = 5 as well. The
// result may lie outside the view until UpdateCursor limits it.
void Input::MoveCursor() {
    float dt = DeltaTime();
    if (mouse && (mouseState.lX != 0 || mouseState.lY != 0)) {
        cursorX += static_cast<float>(mouseState.lX);
        cursorY += static_cast<float>(mouseState.lY);
        return;
    }
    if (keyboard) {
        int left = IsKeyDown(key::kLeft), right = IsKeyDown(key::kRight);
        int up = IsKeyDown(key::kUp), down = IsKeyDown(key::kDown);
        // Opposite keys cancel out but still count as keyboard input, so the stick stays ignored.
        if (left || right || up || down) {
            cursorX += static_cast<float>(right - left) * dt * kKeyCursorSpeed;
            cursorY += static_cast<float>(down - up) * dt * kKeyCursorSpeed;
            return;
        }
    }
    if (joystick && (joystickState.lX != 0 || joystickState.lY != 0)) {
        cursorX += static_cast<float>(joystickState.lX) * dt * kStickCursorSpeed;
        cursorY += static_cast<float>(joystickState.lY) * dt * kStickCursorSpeed;
    }
}

void Input::UpdateCursor() {
    MoveCursor();
    float halfWidth = viewHalfWidth(), halfHeight = viewHalfHeight();
    if (cursorX < -halfWidth) cursorX = -halfWidth;
    if (cursorY < -halfHeight) cursorY = -halfHeight;
    if (cursorX > halfWidth) cursorX = halfWidth;
    if (cursorY > halfHeight) cursorY = halfHeight;
}

void Input::ResetCursor() {
    cursorX = 0;
    cursorY = 0;
}

// Key latches and the cursor are left alone. An input still held afterwards counts as a fresh
// press for AnyInputPressedOnce.
void Input::Clear() {
    anyLatch = 0;
    keyMessagePending = false;
    keyMessageChar = 0;
    typedChar = 0;
}

// A null name is looked up as the empty one. With duplicate names the first in table order wins.
// The binding stays owned by this object.
InputEvent* Input::GetEvent(const char* name) {
    if (!name) name = "";
    for (auto& event : events)
        if (event->name == name) return event.get();
    Console::Error("Can't get input [%s]", name);
}

// Devices go before the backend that made them. Repeated calls are harmless, because opened guards
// the close.
void Input::Release() {
    joystick.reset();
    mouse.reset();
    keyboard.reset();
    if (opened) GetInputBackend()->Close();
    opened = false;
}

void Input::Reacquire() { CreateDevices(); }
