#pragma once
#include <cstdint>

#include "gui/GuiText.h"

// A text whose first variable shows a number that steps toward a target at a
// fixed interval; with fast set, large gaps close by thirds. Updated and
// drawn even while hidden; runs no script of its own.
class GuiCounter : public GuiText {
public:
    GuiCounter(FileStream& stream, Gui* screen);
    ~GuiCounter() override = default;

    bool Update() override;
    void Draw() override { GuiText::Draw(); }

    // Target and shown value at once.
    void SetValue(int32_t value);
    // The shown value then steps toward it.
    void SetTarget(int32_t value) { target = value; }
    // Shown value only, written into the text now.
    void SetShown(int32_t value);

    int32_t target = 0;
    int32_t shown = 0;
    float interval = 0.0f;  // seconds
    float time = 0.0f;      // seconds since the last step
    uint8_t fast = 0;
};
