#pragma once
#include <cstdint>

#include "writer/GuiFile.h"

// Element records of the text input, the progress bar and the element row.
namespace writer {

struct GuiTextInputPart {
    int32_t font = 0;
    int32_t alignment = 0;  // 0 left, 1 right, 2 centred
    int32_t widthLimit = 200;
    int32_t cursorImage = 0;
    int32_t cursorFrame = 0;
};

struct GuiProgressPart {
    int32_t segments = 5;
    int32_t maximum = 100;
    float alphaA = 1.0f;   // full segments (empty ones when inverted)
    float alphaB = 0.25f;  // empty segments (full ones when inverted)
    bool inverted = false;
    float riseSpeed = 100.0f;  // value units per second
    float fallSpeed = 100.0f;
};

inline Bytes GuiTextInput(const GuiBox& box, const GuiTextInputPart& input) {
    Bytes out = GuiElementHead(kGuiTextInput, box);
    return out.i32(input.font).i32(input.alignment).i32(input.widthLimit).i32(input.cursorImage).i32(input.cursorFrame);
}

inline Bytes GuiProgress(const GuiBox& box, const GuiImagePart& image, const GuiProgressPart& bar) {
    Bytes out = GuiElementHead(kGuiProgress, box).raw(image.Build());
    out.i32(bar.segments).i32(bar.maximum).f32(bar.alphaA).f32(bar.alphaB).u8(bar.inverted ? 1 : 0);
    return out.f32(bar.riseSpeed).f32(bar.fallSpeed);
}

// spacing: pixels between the centres of neighbouring sprites.
inline Bytes GuiElements(const GuiBox& box, const GuiImagePart& image, int32_t spacing) {
    return GuiElementHead(kGuiElements, box).raw(image.Build()).i32(spacing);
}

}  // namespace writer
