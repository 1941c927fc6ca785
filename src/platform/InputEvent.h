#pragma once
#include <cstdint>
#include <string>
#include <vector>

class FileStream;

// The device of a binding's pair.
enum InputDevice : int32_t {
    kInputKeyboard = 0,
    kInputMouse = 1,
    kInputController = 2,
};

// Mouse codes: buttons 0-2, then the directions the cursor is pushed in.
constexpr int32_t kMouseLeft = 3;
constexpr int32_t kMouseRight = 4;
constexpr int32_t kMouseUp = 5;
constexpr int32_t kMouseDown = 6;
// Controller codes of the stick's full deflection; other codes are buttons.
constexpr int32_t kStickLeft = 101;
constexpr int32_t kStickRight = 102;
constexpr int32_t kStickUp = 103;
constexpr int32_t kStickDown = 104;

// A named binding: active while any of its (device, code) pairs is. Asked at
// most once per frame, so every asker in a frame sees the same answer.
class InputEvent {
public:
    explicit InputEvent(FileStream& stream);
    // For code that builds a binding itself.
    InputEvent(std::string name, std::vector<int32_t> devices, std::vector<int32_t> codes);
    virtual ~InputEvent() = default;

    // Is some pair active now; a key or stick pair of a binding with mouse
    // directions recentres the cursor, a mouse direction clamps it.
    bool Test();
    // Evaluates once per game time.
    void Update();
    bool IsDown();
    bool PressedNow();
    bool ReleasedNow();
    void Consume();
    bool NotConsumed() const;

    std::string name;
    int32_t count = 0;
    std::vector<int32_t> devices;
    std::vector<int32_t> codes;
    uint8_t down = 0;
    uint8_t resetsCursor = 0;
    double evaluatedAt = 0;
    double pressTime = 0;
    double releaseTime = 0;
    double consumedAt = 0;

private:
    void findResetsCursor();
};
