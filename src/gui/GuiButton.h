#pragma once
#include <cstdint>

#include "gui/GuiImage.h"

enum GuiButtonState : int32_t {
    kButtonNormal = 0,
    kButtonOver = 1,
    kButtonDown = 2,
    kButtonDisabled = 3,
};

// The element that answers the mouse: its look follows its state, the over
// view fades in while hovered, and a click raises "onClick" on its script.
class GuiButton : public GuiImage {
public:
    static constexpr float kFadeInSpeed = 1000.0f;   // / 255 per second
    static constexpr float kFadeOutSpeed = 2000.0f;  // / 255 per second

    GuiButton(FileStream& stream, Gui* screen);
    ~GuiButton() override = default;

    bool Update() override;
    void Draw() override;
    void OnMouseDown() override;
    void OnClick() override;
    void OnMouseUpOutside() override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;

    // Any state; state 3 disables the button, the others enable it.
    void SetState(int32_t newState);

    int32_t normalView = 0;
    int32_t overView = 0;
    int32_t downView = 0;
    int32_t disabledView = 0;
    int32_t overlayView = -1;      // -1: none
    int32_t downOverlayView = -1;  // -1: the overlay in the down state too
    Color overColour{1.0f, 1.0f, 1.0f, 0.0f};
    int32_t state = kButtonNormal;
    uint8_t toggle = 0;
    float fadeInSpeed = kFadeInSpeed;
    float fadeOutSpeed = kFadeOutSpeed;

private:
    // The overlay shown in this state, or -1.
    int32_t overlayIndex() const;
};
