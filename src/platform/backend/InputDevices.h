#pragma once
#include <cstdint>
#include <functional>
#include <memory>

// The input devices the engine reads once per frame. Key states are indexed by
// the engine's key codes (see InputKeys.h); a byte with bit 7 set is down.

constexpr int kKeyCount = 256;
constexpr int kMouseButtonCount = 4;
constexpr int kControllerButtonCount = 32;
constexpr uint8_t kDownBit = 0x80;

// Relative motion since the previous read, the wheel, and four buttons (left,
// right, middle, fourth).
struct MouseState {
    int32_t lX = 0;
    int32_t lY = 0;
    int32_t lZ = 0;
    uint8_t buttons[kMouseButtonCount] = {};
};

// The stick's x and y, each -2..2, and 32 buttons.
struct ControllerState {
    int32_t lX = 0;
    int32_t lY = 0;
    uint8_t buttons[kControllerButtonCount] = {};
};

// Each device answers false from a read when it has lost its input (the
// window lost focus, another program took it); the caller acquires it again.
class KeyboardDevice {
public:
    virtual ~KeyboardDevice() = default;
    virtual bool ReadState(uint8_t (&keys)[kKeyCount]) = 0;
    virtual bool Acquire() = 0;
};

class MouseDevice {
public:
    virtual ~MouseDevice() = default;
    virtual bool ReadState(MouseState& state) = 0;
    virtual bool Acquire() = 0;
};

class ControllerDevice {
public:
    virtual ~ControllerDevice() = default;
    // Brings the state up to date; false when the device must be acquired.
    virtual bool Poll() = 0;
    virtual bool Acquire() = 0;
    virtual void ReadState(ControllerState& state) = 0;
};

// The character a key-down gives: a printable ASCII character or one of the
// control characters 8, 9, 13, 27; 0 for a key that types nothing.
using KeyMessageHandler = std::function<void(uint16_t character)>;

// The input system: opened once for the devices it then creates. A device
// that cannot be had is null; that is a normal case, not an error.
class InputBackend {
public:
    virtual ~InputBackend() = default;
    // False when the input system itself is not available. Every key-down
    // from now on is handed to onKeyMessage, with its character.
    virtual bool Open(KeyMessageHandler onKeyMessage) = 0;
    virtual void Close() = 0;
    virtual std::unique_ptr<KeyboardDevice> CreateKeyboard() = 0;
    // Exclusive: the system cursor is hidden and the motion is unbounded.
    virtual std::unique_ptr<MouseDevice> CreateMouse() = 0;
    // The first attached controller, or null.
    virtual std::unique_ptr<ControllerDevice> CreateController() = 0;
};

// The backend in use: the SDL one unless a test installed another. Installing
// null restores the default.
InputBackend* GetInputBackend();
void SetInputBackend(InputBackend* backend);
