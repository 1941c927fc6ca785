#pragma once
#include <cstdint>
#include <cstring>

#include "platform/backend/InputDevices.h"

// An input backend whose devices report what a test scripts: key, mouse and
// controller states, devices that cannot be created, and devices that lose
// their input. Installs itself for its lifetime.
class ScriptedInput : public InputBackend {
public:
    // The state and the failures of one device.
    struct DeviceScript {
        bool failsToCreate = false;
        bool lost = false;            // the next reads fail until acquired
        bool acquireSucceeds = true;  // whether Acquire gives the input back
        int acquireCalls = 0;
        int reads = 0;
        bool exists = false;
    };

    ScriptedInput();
    ~ScriptedInput() override;

    bool Open(KeyMessageHandler onKeyMessage) override;
    void Close() override;
    std::unique_ptr<KeyboardDevice> CreateKeyboard() override;
    std::unique_ptr<MouseDevice> CreateMouse() override;
    std::unique_ptr<ControllerDevice> CreateController() override;

    void PressKey(int32_t code) { keys[code] = kDownBit; }
    void ReleaseKey(int32_t code) { keys[code] = 0; }
    void ReleaseAll() {
        std::memset(keys, 0, sizeof keys);
        std::memset(mouse.buttons, 0, sizeof mouse.buttons);
        std::memset(controller.buttons, 0, sizeof controller.buttons);
    }
    // Motion adds up until the next read.
    void MoveMouse(int32_t dx, int32_t dy) {
        mouse.lX += dx;
        mouse.lY += dy;
    }
    void PressMouse(int button) { mouse.buttons[button] = kDownBit; }
    void ReleaseMouse(int button) { mouse.buttons[button] = 0; }
    void SetStick(int32_t x, int32_t y) {
        controller.lX = x;
        controller.lY = y;
    }
    void PressButton(int button) { controller.buttons[button] = kDownBit; }
    void ReleaseButton(int button) { controller.buttons[button] = 0; }
    // A key-down that types character (0 for none), as the window sends it.
    void TypeKey(uint16_t character) {
        if (handler_) handler_(character);
    }

    bool openFails = false;
    bool controllerAttached = false;
    int opens = 0;
    int closes = 0;
    bool isOpen = false;

    DeviceScript keyboardScript;
    DeviceScript mouseScript;
    DeviceScript controllerScript;

    uint8_t keys[kKeyCount] = {};
    MouseState mouse;
    ControllerState controller;

private:
    KeyMessageHandler handler_;
};
