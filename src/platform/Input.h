#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/InputEvent.h"
#include "platform/backend/InputDevices.h"

class FileStream;

// Reads the keyboard, the mouse and the first game controller once per frame
// and keeps what the engine asks of them: key states by key code, press
// latches, the character of the last key-down, and the game's own cursor in
// view units (origin at the centre of the view, y down). Owns the named
// input bindings.
class Input {
public:
    Input();
    virtual ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The devices, then the binding table from the data file's input block.
    // From then on every device reset of the window releases the devices and
    // makes them again.
    bool Init();
    // Fatal "Failed to create input" when the input system is not there; a
    // device that cannot be had is left out.
    void CreateDevices();
    // Reads the binding table (i32 count, then the records).
    void LoadEvents(FileStream& stream);

    // This frame's poll: mouse, keyboard, controller.
    void Update();

    bool IsKeyDown(int32_t code) const;
    // True once per press of that key.
    bool KeyPressedOnce(int32_t code);
    // Some key other than Escape, mouse button or controller button is down.
    bool AnyInputDown() const;
    bool AnyInputPressedOnce();

    // A key-down and the character it types (0 for none); a later key-down
    // replaces one not yet translated.
    void SetKeyMessage(uint16_t character);
    // typedChar = the character of the stored key-down, which is taken away.
    void TranslateChar();

    // Moves the cursor by this frame's input, then keeps it inside the view.
    void UpdateCursor();
    void MoveCursor();
    void ResetCursor();

    // Clears the any-input latch, the stored key-down and typedChar.
    void Clear();

    // The binding of exactly that name; none is fatal "Can't get input [%s]".
    InputEvent* GetEvent(const char* name);

    void Release();
    // Makes the devices again, after a device reset; bindings, cursor,
    // latches and the stored key-down survive.
    void Reacquire();

    // The game's clock (Game::time, Game::deltaTime) that the bindings and
    // the cursor read; 0 while there is no game.
    static double GameTime();
    static float DeltaTime();

    bool opened = false;
    std::unique_ptr<KeyboardDevice> keyboard;
    std::unique_ptr<MouseDevice> mouse;
    std::unique_ptr<ControllerDevice> joystick;
    uint8_t keys[kKeyCount] = {};
    uint8_t anyLatch = 0;
    bool keyMessagePending = false;
    uint16_t keyMessageChar = 0;
    uint16_t typedChar = 0;
    uint8_t keyLatch[kKeyCount] = {};
    MouseState mouseState;
    float cursorX = 0;
    float cursorY = 0;
    float mouseDirClamp[2] = {250, 250};
    float mouseDirThreshold[2] = {225, 225};
    ControllerState joystickState;
    std::vector<std::unique_ptr<InputEvent>> events;

    int32_t eventCount() const { return static_cast<int32_t>(events.size()); }

private:
    // The view's half size, from the window (its defaults when none exists).
    static float viewHalfWidth();
    static float viewHalfHeight();

    int resetListener_ = 0;
};
