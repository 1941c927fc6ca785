/*
 * Combines several device and code pairs into one named button that is down when any pair is
 * active. Test reads the state Input last polled, and Update turns its answer into press and
 * release times, at most once for each value of the game clock. The queries call Update
 * themselves, so their order within a frame does not matter, but the devices must be polled before
 * the first of them. "Now" means equal to the current clock value throughout, which relies on the
 * clock standing still during a frame.
 */
#include "platform/InputEvent.h"

#include "core/FileStream.h"
#include "core/Globals.h"
#include "platform/Input.h"

namespace {

// Two 32-bit integers: device, then code.
constexpr int32_t kMinPairBytes = 8;

// Every mouse code from the first direction up counts, also codes with no
// meaning of their own: such a binding still recentres on a key.
bool resetsCursorFor(int32_t device, int32_t code) { return device == kInputMouse && code >= kMouseLeft; }

bool bit7(uint8_t state) { return (state & kDownBit) != 0; }

}  // namespace

InputEvent::InputEvent(FileStream& stream) {
    name = stream.ReadString();
    count = stream.ReadCount(kMinPairBytes);
    devices.resize(static_cast<size_t>(count));
    codes.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        devices[i] = stream.ReadInt();
        codes[i] = stream.ReadInt();
    }
    stream.Require(true);
    findResetsCursor();
}

InputEvent::InputEvent(std::string eventName, std::vector<int32_t> pairDevices, std::vector<int32_t> pairCodes)
    : name(std::move(eventName)), devices(std::move(pairDevices)), codes(std::move(pairCodes)) {
    // The device list decides the length: surplus codes are dropped and absent ones become 0.
    // Three devices with two codes leave the third pair with code 0.
    codes.resize(devices.size());
    count = static_cast<int32_t>(devices.size());
    findResetsCursor();
}

// Must run after the pairs are filled in; Test relies on the flag when a key or stick direction
// fires.
void InputEvent::findResetsCursor() {
    resetsCursor = 0;
    for (int32_t i = 0; i < count; ++i)
        if (resetsCursorFor(devices[i], codes[i])) resetsCursor = 1;
}

// Pairs are tried in order and the first active one ends the search, so its side effect on the
// cursor is the only one. Pairs for an absent device are passed over.
bool InputEvent::Test() {
    Input* input = g_input;
    if (!input) return false;
    for (int32_t i = 0; i < count; ++i) {
        int32_t code = codes[i];
        switch (devices[i]) {
            case kInputKeyboard:
                if (!input->keyboard || code < 0 || code >= kKeyCount) break;
                if (bit7(input->keys[code])) {
                    // A cursor left past the threshold would keep the mouse direction active after
                    // the key is let go. Centring it makes the key's release end the event.
                    if (resetsCursor) input->ResetCursor();
                    return true;
                }
                break;
            case kInputMouse: {
                if (!input->mouse) break;
                // A direction is active while the cursor is beyond the threshold, and the clamp
                // limits how far it must travel back. With 225 and 250, a cursor at -300 fires
                // left and is pulled to -250; moving 25 units right puts it at -225, which no
                // longer fires.
                const float* threshold = input->mouseDirThreshold;
                const float* clamp = input->mouseDirClamp;
                float& x = input->cursorX;
                float& y = input->cursorY;
                switch (code) {
                    case 0:
                    case 1:
                    case 2:
                        if (bit7(input->mouseState.buttons[code])) return true;
                        break;
                    case kMouseLeft:
                        if (x < -threshold[0]) {
                            if (x < -clamp[0]) x = -clamp[0];
                            return true;
                        }
                        break;
                    case kMouseRight:
                        if (x > threshold[0]) {
                            if (x > clamp[0]) x = clamp[0];
                            return true;
                        }
                        break;
                    case kMouseUp:
                        // The cursor's y grows downwards, so up is the negative side.
                        if (y < -threshold[1]) {
                            if (y < -clamp[1]) y = -clamp[1];
                            return true;
                        }
                        break;
                    case kMouseDown:
                        if (y > threshold[1]) {
                            if (y > clamp[1]) y = clamp[1];
                            return true;
                        }
                        break;
                    default:
                        break;
                }
                break;
            }
            case kInputController: {
                if (!input->joystick) break;
                const ControllerState& stick = input->joystickState;
                bool active = false;
                switch (code) {
                    // Readings run from -2 to 2, so a direction needs more than half deflection;
                    // exactly 1 is still inactive.
                    case kStickLeft: active = stick.lX < -1; break;
                    case kStickRight: active = stick.lX > 1; break;
                    case kStickUp: active = stick.lY < -1; break;
                    case kStickDown: active = stick.lY > 1; break;
                    default:
                        // Buttons return directly and leave the cursor where it is, unlike stick
                        // directions.
                        if (code >= 0 && code < kControllerButtonCount && bit7(stick.buttons[code])) return true;
                        break;
                }
                if (active) {
                    if (resetsCursor) input->ResetCursor();
                    return true;
                }
                break;
            }
            default:
                break;
        }
    }
    return false;
}

// Pressed at 1.0, held at 1.1, released at 1.2: pressTime becomes 1.0, stays 1.0, then returns to
// 0 as releaseTime becomes 1.2. The next idle evaluation clears both.
void InputEvent::Update() {
    double now = Input::GameTime();
    // Keeps repeated queries in a frame from seeing different answers, since Test can move the
    // cursor and so change its own result.
    if (evaluatedAt == now) return;
    evaluatedAt = now;
    if (Test()) {
        if (!down) {
            down = 1;
            pressTime = now;
        }
    } else if (down) {
        down = 0;
        pressTime = 0;
        releaseTime = now;
    } else {
        pressTime = 0;
        releaseTime = 0;
    }
}

bool InputEvent::IsDown() {
    Update();
    return down != 0;
}

// Stays true for every caller at the clock value of the press; asking does not use it up, as it
// does with Input::KeyPressedOnce.
bool InputEvent::PressedNow() {
    Update();
    return down && pressTime == Input::GameTime();
}

bool InputEvent::ReleasedNow() {
    Update();
    return !down && releaseTime == Input::GameTime();
}

// The mark expires by itself once the clock moves on. It does not alter IsDown or PressedNow, so
// handlers that share a binding have to ask NotConsumed as well.
void InputEvent::Consume() { consumedAt = Input::GameTime(); }

bool InputEvent::NotConsumed() const { return consumedAt != Input::GameTime(); }
