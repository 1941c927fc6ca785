#pragma once
#include <cstdint>

#include "gui/GuiImage.h"

// A bar of segment sprites: full segments at one alpha, empty ones at
// another, and the segment the value ends in between. The value moves toward
// its target at a rise and a fall speed. Runs no script of its own.
class GuiProgress : public GuiImage {
public:
    GuiProgress(FileStream& stream, Gui* screen);
    ~GuiProgress() override = default;

    bool Update() override;
    void Draw() override;

    void SetSegmentCount(int32_t count);
    // 0 counts as 1.
    void SetMaxValue(float maximumValue);
    // Value and target at once.
    void SetValue(float newValue);
    // The update then moves the value toward it.
    void SetTarget(float newTarget) { target = newTarget; }
    // The full count and the three alphas from the value. Whatever the
    // segments, maximum and value, the full count stays within 0 to
    // segments - 1 and the partial alpha between the two alphas.
    void Layout();

    int32_t segments = 0;
    float maximum = 0.0f;
    float value = 0.0f;
    float target = 0.0f;
    float riseSpeed = 0.0f;  // value units per second
    float fallSpeed = 0.0f;
    float segmentSize = 0.0f;
    float alphaA = 1.0f;
    float alphaB = 0.0f;
    uint8_t inverted = 0;
    int32_t fullCount = 0;
    float fullAlpha = 1.0f;
    float partialAlpha = 1.0f;
    float emptyAlpha = 1.0f;

private:
    void resize();
};
