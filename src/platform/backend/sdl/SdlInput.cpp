/*
 * Turns SDL events and SDL state into polled keyboard, mouse and controller devices, and key-downs
 * into character messages. The keyboard and the mouse each register a listener, gather changes as
 * events are dispatched and hand them out when read; a controller keeps no input state and asks
 * SDL at each read. The backend must be open before it creates devices, and its own listener feeds
 * the key handler. After a focus loss, keyboard and mouse reads fail until the device is acquired
 * again.
 */
#include "platform/backend/sdl/SdlInput.h"

#include <cmath>
#include <cstring>

#include "platform/backend/sdl/SdlEvents.h"

namespace sdl {

namespace {

bool isFocusLost(const SDL_Event& e) {
    return e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
}

// Content numbers pad buttons in the classic order: the four face buttons,
// the shoulders, back and start, the sticks, then the guide button and the
// D-pad; SDL's own order puts back at 4 and the shoulders at 9 and 10.
constexpr SDL_GameControllerButton kPadOrder[] = {
    SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,          SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,          SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,       SDL_CONTROLLER_BUTTON_START,      SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK, SDL_CONTROLLER_BUTTON_GUIDE,      SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,  SDL_CONTROLLER_BUTTON_DPAD_LEFT,  SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
    SDL_CONTROLLER_BUTTON_MISC1,      SDL_CONTROLLER_BUTTON_PADDLE1,    SDL_CONTROLLER_BUTTON_PADDLE2,
    SDL_CONTROLLER_BUTTON_PADDLE3,    SDL_CONTROLLER_BUTTON_PADDLE4,    SDL_CONTROLLER_BUTTON_TOUCHPAD,
};
// The array takes its length from its entries, so an SDL with more buttons, or an entry dropped
// here, stops the build instead of shifting or losing numbers.
static_assert(sizeof kPadOrder / sizeof kPadOrder[0] == SDL_CONTROLLER_BUTTON_MAX, "every button has a number");
// Controller::ReadState writes one slot per entry without a bounds check and relies on this.
static_assert(sizeof kPadOrder / sizeof kPadOrder[0] <= kControllerButtonCount, "numbers fit the state");

// Keys held when the window loses focus would otherwise stay down for ever:
// their key-up goes to another window. A new device starts from SDL's own
// state, so a key held through a device reset stays down instead of reading
// released and then pressed again.
class Keyboard : public KeyboardDevice {
public:
    Keyboard() {
        int count = 0;
        const Uint8* held = SDL_GetKeyboardState(&count);
        for (int scancode = 0; held && scancode < count; ++scancode) {
            int32_t code = KeyCodeFromScancode(static_cast<SDL_Scancode>(scancode));
            // Code 0 stands for an unknown key, so slot 0 is never set; the upper bound keeps the
            // write inside keys_.
            if (held[scancode] && code > 0 && code < kKeyCount) keys_[code] = kDownBit;
        }
        // The listener captures this, so the destructor must remove it before the object goes.
        listener_ = AddEventListener([this](const SDL_Event& e) { onEvent(e); });
    }
    ~Keyboard() override { RemoveEventListener(listener_); }

    // Copies the state first and applies pending releases afterwards. For a key pressed and
    // released between two reads, the first read gives kDownBit and the next gives 0. On a lost
    // device it returns false and leaves the caller's array untouched.
    bool ReadState(uint8_t (&keys)[kKeyCount]) override {
        if (lost_) return false;
        std::memcpy(keys, keys_, sizeof keys_);
        // A key tapped between two polls is seen down once, then released.
        for (int32_t code = 0; code < kKeyCount; ++code) {
            if (releaseAfterRead_[code]) keys_[code] = 0;
            releaseAfterRead_[code] = false;
            downSinceRead_[code] = false;
        }
        return true;
    }
    // Only lifts the flag: events go on updating keys_ while the device is lost, so the next read
    // shows what has happened since the focus loss.
    bool Acquire() override {
        lost_ = false;
        return true;
    }

private:
    void onEvent(const SDL_Event& e) {
        if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
            int32_t code = KeyCodeFromScancode(e.key.keysym.scancode);
            if (code <= 0 || code >= kKeyCount) return;
            if (e.type == SDL_KEYDOWN) {
                keys_[code] = kDownBit;
                downSinceRead_[code] = true;
                // Pressed again before the read: the key is down now, so the pending release is
                // dropped.
                releaseAfterRead_[code] = false;
            } else if (downSinceRead_[code]) {
                // No read has seen this press yet; clearing the key here would lose the tap.
                releaseAfterRead_[code] = true;
            } else {
                keys_[code] = 0;
            }
        } else if (isFocusLost(e)) {
            // The pending flags go with the keys, or a stale one could release a key pressed after
            // the focus returns.
            std::memset(keys_, 0, sizeof keys_);
            std::memset(downSinceRead_, 0, sizeof downSinceRead_);
            std::memset(releaseAfterRead_, 0, sizeof releaseAfterRead_);
            lost_ = true;
        }
    }

    int listener_ = 0;
    uint8_t keys_[kKeyCount] = {};
    // Set by a key-down and cleared by each successful read; it decides whether a key-up acts at
    // once or waits for the read.
    bool downSinceRead_[kKeyCount] = {};
    bool releaseAfterRead_[kKeyCount] = {};
    bool lost_ = false;
};

// Buttons follow the keyboard's delayed release, while motion and wheel add up between reads. One
// instance holds SDL's relative mode from construction to destruction.
class Mouse : public MouseDevice {
public:
    Mouse() {
        // Seeded like the keyboard.
        const Uint32 held = SDL_GetMouseState(nullptr, nullptr);
        // List only buttons that buttonIndex knows: for others it gives -1, which would be used as
        // an array index here.
        for (Uint8 button : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE, SDL_BUTTON_X1})
            if (held & SDL_BUTTON(button)) state_.buttons[buttonIndex(button)] = kDownBit;
        listener_ = AddEventListener([this](const SDL_Event& e) { onEvent(e); });
        // Relative mode hides the system cursor and keeps the motion
        // unbounded; a driver without it still gives motion.
        SDL_SetRelativeMouseMode(SDL_TRUE);
    }
    ~Mouse() override {
        SDL_SetRelativeMouseMode(SDL_FALSE);
        RemoveEventListener(listener_);
    }

    bool ReadState(MouseState& state) override {
        if (lost_) return false;
        state = state_;
        // Motion is relative to the last read: moves of 3 and 4 give lX 7 once, then 0. Buttons
        // are levels and keep their value.
        state_.lX = state_.lY = state_.lZ = 0;
        // A click between two polls is seen pressed once, then released.
        for (int i = 0; i < kMouseButtonCount; ++i) {
            if (releaseAfterRead_[i]) state_.buttons[i] = 0;
            releaseAfterRead_[i] = downSinceRead_[i] = false;
        }
        return true;
    }
    bool Acquire() override {
        lost_ = false;
        return true;
    }

private:
    // SDL numbers the middle button 2 and the right one 3; here right is 1 and middle is 2. The
    // result -1 marks a button without a slot.
    static int buttonIndex(Uint8 button) {
        switch (button) {
            case SDL_BUTTON_LEFT: return 0;
            case SDL_BUTTON_RIGHT: return 1;
            case SDL_BUTTON_MIDDLE: return 2;
            case SDL_BUTTON_X1: return 3;
            default: return -1;
        }
    }

    void onEvent(const SDL_Event& e) {
        switch (e.type) {
            case SDL_MOUSEMOTION:
                state_.lX += e.motion.xrel;
                state_.lY += e.motion.yrel;
                break;
            case SDL_MOUSEWHEEL:
                state_.lZ += e.wheel.y;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                int i = buttonIndex(e.button.button);
                if (i < 0) break;
                if (e.type == SDL_MOUSEBUTTONDOWN) {
                    state_.buttons[i] = kDownBit;
                    downSinceRead_[i] = true;
                    releaseAfterRead_[i] = false;
                } else if (downSinceRead_[i]) {
                    releaseAfterRead_[i] = true;
                } else {
                    state_.buttons[i] = 0;
                }
                break;
            }
            default:
                if (isFocusLost(e)) {
                    // Drops unread motion as well as held buttons, so a later read does not jump
                    // by movement made before the focus loss.
                    state_ = MouseState();
                    for (int b = 0; b < kMouseButtonCount; ++b) downSinceRead_[b] = releaseAfterRead_[b] = false;
                    lost_ = true;
                }
                break;
        }
    }

    int listener_ = 0;
    MouseState state_;
    bool downSinceRead_[kMouseButtonCount] = {};
    bool releaseAfterRead_[kMouseButtonCount] = {};
    bool lost_ = false;
};

// Owns one open SDL handle, either a mapped game controller or a plain joystick, and closes it on
// destruction. The other pointer stays null, and that choice selects the SDL calls throughout.
class Controller : public ControllerDevice {
public:
    explicit Controller(SDL_GameController* controller) : controller_(controller) {}
    explicit Controller(SDL_Joystick* joystick) : joystick_(joystick) {}
    ~Controller() override {
        if (controller_) SDL_GameControllerClose(controller_);
        if (joystick_) SDL_JoystickClose(joystick_);
    }

    bool Poll() override { return attached(); }
    bool Acquire() override { return attached(); }

    void ReadState(ControllerState& state) override {
        // Starting from a fresh state clears old buttons and leaves a detached device with the
        // default state.
        state = ControllerState();
        if (!attached()) return;
        if (controller_) {
            state.lX = ScaleAxis(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX));
            state.lY = ScaleAxis(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY));
            // The slot is the position in kPadOrder, not SDL's value: back is entry 6 and sets
            // buttons[6], though SDL's own number for it is 4.
            int number = 0;
            for (SDL_GameControllerButton button : kPadOrder) {
                if (SDL_GameControllerGetButton(controller_, button)) state.buttons[number] = kDownBit;
                ++number;
            }
        } else {
            // A plain joystick has no mapping, so its first two axes serve as X and Y, and its
            // buttons keep the driver's numbers. A device with fewer axes leaves the rest at the
            // default.
            if (SDL_JoystickNumAxes(joystick_) > 0) state.lX = ScaleAxis(SDL_JoystickGetAxis(joystick_, 0));
            if (SDL_JoystickNumAxes(joystick_) > 1) state.lY = ScaleAxis(SDL_JoystickGetAxis(joystick_, 1));
            int buttons = SDL_JoystickNumButtons(joystick_);
            for (int i = 0; i < buttons && i < kControllerButtonCount; ++i)
                if (SDL_JoystickGetButton(joystick_, i)) state.buttons[i] = kDownBit;
        }
    }

private:
    bool attached() const {
        return controller_ ? SDL_GameControllerGetAttached(controller_) == SDL_TRUE
                           : SDL_JoystickGetAttached(joystick_) == SDL_TRUE;
    }

    SDL_GameController* controller_ = nullptr;
    SDL_Joystick* joystick_ = nullptr;
};

class Backend : public InputBackend {
public:
    bool Open(KeyMessageHandler onKeyMessage) override {
        // Opening again starts over, so the old listener and subsystem holds are given back before
        // new ones are taken.
        if (open_) Close();
        if (!AcquireSubsystem(SDL_INIT_EVENTS)) return false;
        open_ = true;
        // Failure here is not fatal: keyboard and mouse still work, and CreateController returns
        // null.
        controllers_ = AcquireSubsystem(SDL_INIT_GAMECONTROLLER);
        onKeyMessage_ = std::move(onKeyMessage);
        awaitingText_ = false;
        listener_ = AddEventListener([this](const SDL_Event& e) { onEvent(e); });
        return true;
    }

    void Close() override {
        if (!open_) return;
        // Removed while the backend is still open; each successful Open adds one listener, and a
        // second one left behind would double every key message.
        RemoveEventListener(listener_);
        onKeyMessage_ = nullptr;
        // Released only if Open acquired it, so that acquires and releases stay paired.
        if (controllers_) ReleaseSubsystem(SDL_INIT_GAMECONTROLLER);
        ReleaseSubsystem(SDL_INIT_EVENTS);
        controllers_ = false;
        open_ = false;
    }

    std::unique_ptr<KeyboardDevice> CreateKeyboard() override {
        if (!open_) return nullptr;
        return std::make_unique<Keyboard>();
    }

    std::unique_ptr<MouseDevice> CreateMouse() override {
        if (!open_) return nullptr;
        return std::make_unique<Mouse>();
    }

    // The first device that opens wins; one that fails is passed over.
    std::unique_ptr<ControllerDevice> CreateController() override {
        if (!open_ || !controllers_) return nullptr;
        int count = SDL_NumJoysticks();
        for (int i = 0; i < count; ++i) {
            // Mapped controllers are tried first across all indices, so a plain joystick at index
            // 0 does not win over a game controller at index 1.
            if (!SDL_IsGameController(i)) continue;
            if (SDL_GameController* c = SDL_GameControllerOpen(i)) return std::make_unique<Controller>(c);
        }
        for (int i = 0; i < count; ++i)
            if (SDL_Joystick* j = SDL_JoystickOpen(i)) return std::make_unique<Controller>(j);
        return nullptr;
    }

private:
    // A key-down gives its control character at once; a printable character
    // arrives in the text event that follows it.
    void onEvent(const SDL_Event& e) {
        if (!onKeyMessage_) return;
        if (e.type == SDL_KEYDOWN) {
            uint16_t control = ControlCharacter(e.key.keysym.sym);
            // Only a key-down without a control character lets the next text event through. Enter
            // sends 13 and blocks text; the A key sends 0 here, then 97 from the text "a".
            awaitingText_ = control == 0;
            onKeyMessage_(control);
        } else if (e.type == SDL_TEXTINPUT && awaitingText_) {
            // One key-down admits one text event, and only its first byte is looked at.
            awaitingText_ = false;
            unsigned char c = static_cast<unsigned char>(e.text.text[0]);
            // Printable ASCII only: the first byte of a longer UTF-8 character is 128 or more and
            // is dropped.
            if (c >= 32 && c < 127) onKeyMessage_(c);
        }
    }

    bool open_ = false;
    bool controllers_ = false;
    int listener_ = 0;
    bool awaitingText_ = false;
    KeyMessageHandler onKeyMessage_;
};

// Not owned: the installer keeps the object alive while it is in use, and null selects the
// built-in backend.
InputBackend* g_installedBackend = nullptr;

}  // namespace

int32_t ScaleAxis(int32_t raw) {
    constexpr double kDeadZone = 0.01;
    double v = raw / 32767.0;
    if (v > 1) v = 1;
    // Needed for raw -32768, which divides to slightly below -1.
    if (v < -1) v = -1;
    double magnitude = std::fabs(v);
    if (magnitude <= kDeadZone) return 0;
    // Measuring from the edge of the dead zone makes the scale start at 0 there and reach 2 at
    // full deflection. Rounding then leaves whole steps: raw 8192 gives about 0.48 and becomes 0,
    // 16384 gives about 0.99 and becomes 1, and 32767 gives 2.
    double scaled = (magnitude - kDeadZone) / (1 - kDeadZone) * 2;
    int32_t out = static_cast<int32_t>(std::lround(scaled));
    // The sign is put back after rounding the magnitude, so both directions step at the same
    // distance from the centre.
    return v < 0 ? -out : out;
}

uint16_t ControlCharacter(SDL_Keycode key) {
    switch (key) {
        case SDLK_BACKSPACE: return 8;
        case SDLK_TAB: return 9;
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER: return 13;
        case SDLK_ESCAPE: return 27;
        default: return 0;
    }
}

InputBackend& SdlInputBackend() {
    static Backend backend;
    return backend;
}

}  // namespace sdl

InputBackend* GetInputBackend() { return sdl::g_installedBackend ? sdl::g_installedBackend : &sdl::SdlInputBackend(); }

void SetInputBackend(InputBackend* backend) { sdl::g_installedBackend = backend; }
