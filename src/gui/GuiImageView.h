#pragma once
#include <cstdint>
#include <vector>

#include "core/Color.h"

class FileStream;
class Image;

// An animated sprite: frames of one registry image played at a fixed frame
// time, a colour, and a box placed at an offset from a drawing point. GUI
// images, buttons and the mouse cursor hold lists of these.
class GuiImageView {
public:
    // Left blank for owners that fill the fields in by hand.
    GuiImageView() = default;
    // Reads a sprite record and restarts the animation.
    explicit GuiImageView(FileStream& stream);
    virtual ~GuiImageView() = default;

    // Back to the first frame, or to a random one with random start.
    void Restart();
    // Advances by the frame's time: at most one frame per call.
    void Update();

    // The current frame at the view's own offset from the world origin.
    void DrawTinted(const Color& tint) const;
    // At a point in screen space (y down) plus the view's offset.
    void DrawAt(float px, float py) const;
    void DrawAtTinted(float px, float py, const Color& tint) const;

    int32_t frameCount() const { return static_cast<int32_t>(frames.size()); }

    int32_t id = 0;
    Image* image = nullptr;  // in the registry, not owned
    Color colour;
    std::vector<int32_t> frames;
    float frameTime = 0.0f;  // seconds
    uint8_t loop = 0;
    uint8_t randomStart = 0;
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    int32_t currentFrame = 0;
    uint8_t playing = 0;
    float time = 0.0f;  // seconds spent in the current frame

private:
    void drawCentre(float cx, float cy, const Color& tint) const;
};
