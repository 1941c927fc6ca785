/*
 * Feeds scripted keyboard, mouse and controller state to whatever uses the input backend. The
 * devices keep no state of their own: each holds a reference to the ScriptedInput and looks at its
 * public fields at the moment of the call, so a test can change them between reads. Losing and
 * regaining input goes through readAllowed and acquire for all three. Devices must be destroyed
 * before the ScriptedInput, since their destructors clear its exists flags.
 */
#include "support/ScriptedInput.h"

namespace {

// A read of a lost device fails; acquiring gives the input back when the
// script lets it.
bool readAllowed(ScriptedInput::DeviceScript& script) {
    // Counted before the check, so failed reads show up in the count too.
    ++script.reads;
    return !script.lost;
}

bool acquire(ScriptedInput::DeviceScript& script) {
    ++script.acquireCalls;
    // With acquireSucceeds false a lost device stays lost, but one that was not lost still reports
    // success.
    if (script.acquireSucceeds) script.lost = false;
    return !script.lost;
}

class Keyboard : public KeyboardDevice {
public:
    explicit Keyboard(ScriptedInput& owner) : owner_(owner) { owner_.keyboardScript.exists = true; }
    ~Keyboard() override { owner_.keyboardScript.exists = false; }
    bool ReadState(uint8_t (&keys)[kKeyCount]) override {
        if (!readAllowed(owner_.keyboardScript)) return false;
        std::memcpy(keys, owner_.keys, sizeof keys);
        return true;
    }
    bool Acquire() override { return acquire(owner_.keyboardScript); }

private:
    ScriptedInput& owner_;
};

class Mouse : public MouseDevice {
public:
    explicit Mouse(ScriptedInput& owner) : owner_(owner) { owner_.mouseScript.exists = true; }
    ~Mouse() override { owner_.mouseScript.exists = false; }
    bool ReadState(MouseState& state) override {
        if (!readAllowed(owner_.mouseScript)) return false;
        state = owner_.mouse;
        // Motion is relative, so a read consumes it while the buttons stay down. Two MoveMouse(3,
        // 0) calls give 6 on the next read and 0 on the one after. A failed read returns earlier
        // and keeps the motion.
        owner_.mouse.lX = owner_.mouse.lY = owner_.mouse.lZ = 0;
        return true;
    }
    bool Acquire() override { return acquire(owner_.mouseScript); }

private:
    ScriptedInput& owner_;
};

class Controller : public ControllerDevice {
public:
    explicit Controller(ScriptedInput& owner) : owner_(owner) { owner_.controllerScript.exists = true; }
    ~Controller() override { owner_.controllerScript.exists = false; }
    bool Poll() override { return readAllowed(owner_.controllerScript); }
    bool Acquire() override { return acquire(owner_.controllerScript); }
    void ReadState(ControllerState& state) override {
        // This call has no result to fail with, so a lost controller reads as a default state.
        // Only Poll adds to the read count.
        state = owner_.controllerScript.lost ? ControllerState() : owner_.controller;
    }

private:
    ScriptedInput& owner_;
};

}  // namespace

ScriptedInput::ScriptedInput() { SetInputBackend(this); }

ScriptedInput::~ScriptedInput() { SetInputBackend(nullptr); }

bool ScriptedInput::Open(KeyMessageHandler onKeyMessage) {
    ++opens;
    // The attempt is already counted in opens, and the handler is not stored.
    if (openFails) return false;
    isOpen = true;
    handler_ = std::move(onKeyMessage);
    return true;
}

void ScriptedInput::Close() {
    ++closes;
    isOpen = false;
    handler_ = nullptr;
}

std::unique_ptr<KeyboardDevice> ScriptedInput::CreateKeyboard() {
    if (keyboardScript.failsToCreate) return nullptr;
    return std::make_unique<Keyboard>(*this);
}

std::unique_ptr<MouseDevice> ScriptedInput::CreateMouse() {
    if (mouseScript.failsToCreate) return nullptr;
    return std::make_unique<Mouse>(*this);
}

std::unique_ptr<ControllerDevice> ScriptedInput::CreateController() {
    if (!controllerAttached || controllerScript.failsToCreate) return nullptr;
    return std::make_unique<Controller>(*this);
}
