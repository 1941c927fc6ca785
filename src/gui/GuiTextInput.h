#pragma once
#include <cstdint>
#include <string>

#include "gui/GuiItem.h"

class Font;
class Image;

// A one-line keyboard entry of at most 31 characters with a blinking cursor
// bar. Raises "onTextInput" for each key it handles and "onTextInputReturn"
// for Enter on a non-empty text. Never hovered; runs no script of its own.
class GuiTextInput : public GuiItem {
public:
    static constexpr int32_t kMaxLength = 31;
    static constexpr float kBlinkPeriod = 0.4f;  // seconds per phase
    static constexpr float kCursorWidth = 2.0f;  // pixels
    static constexpr uint8_t kBackspace = 8;
    static constexpr uint8_t kEnter = 13;

    GuiTextInput(FileStream& stream, Gui* screen);
    ~GuiTextInput() override = default;

    // Takes the character typed since the last frame, so only the first
    // visible input updated in a frame receives it.
    bool Update() override;
    void Draw() override;

    void Clear();
    // Some character other than a blank.
    bool HasText() const;
    void LayoutX();
    void LayoutY();

    std::string text;
    int32_t length() const { return static_cast<int32_t>(text.size()); }
    int32_t textWidth = 0;
    int32_t widthLimit = 0;
    Font* font = nullptr;  // in the registry, not owned
    int32_t alignment = 0;
    float textX = 0.0f;  // top-left corner of the drawn text, y down
    float textY = 0.0f;
    uint8_t cursorShown = 1;
    Image* cursorImage = nullptr;  // in the registry, not owned
    int32_t cursorFrame = 0;
    float blinkTimer = 0.0f;

private:
    // Handles one typed character; false when it raised nothing.
    bool handleKey(uint8_t c);
};
