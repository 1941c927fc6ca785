#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "writer/Bytes.h"
#include "writer/ScriptRecord.h"

// GUI files, their element records and the sprite records that images,
// buttons and cursors share.
namespace writer {

// A sprite record (an animated view of one registry image).
struct Sprite {
    int32_t id = 0;
    int32_t image = 0;
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    std::vector<int32_t> frames{0};
    int32_t frameTimeMs = 100;
    bool loop = true;
    bool randomStart = false;
    int32_t x = 0, y = 0, w = 16, h = 16;
    // Written in place of the number of frames (0 or negative: none follow).
    bool countSet = false;
    int32_t count = 0;

    Sprite& SetCount(int32_t n) {
        countSet = true;
        count = n;
        return *this;
    }
    Bytes Build() const;
};

enum GuiKind : int32_t {
    kGuiPanel = 0,
    kGuiImage = 1,
    kGuiButton = 2,
    kGuiText = 3,
    kGuiTextInput = 4,
    kGuiCounter = 5,
    kGuiProgress = 6,
    kGuiDirection = 7,
    kGuiElements = 8,
};

// The common part of every element record.
struct GuiBox {
    int32_t id = 0;
    bool visible = true;
    int32_t x = 0, y = 0, w = 0, h = 0;
    ScriptRecord script;
};

// The kind and the common part: every element record starts so, and each
// kind's writer appends its own part.
Bytes GuiElementHead(int32_t kind, const GuiBox& box);

// The image part shared by every image-based kind.
struct GuiImagePart {
    std::vector<Sprite> views;
    int32_t current = 0;
    Bytes Build() const;
};

struct GuiButtonPart {
    int32_t normal = 0, over = 1, down = 2, disabled = 3;
    int32_t overlay = -1, downOverlay = -1;
    bool toggle = false;
};

// The text part of texts and counters.
struct GuiTextPart {
    int32_t font = 0;
    int32_t alignment = 0;  // 0 left, 1 right, 2 centred
    std::vector<std::string> tokens;
    int32_t variables = 0;
    Bytes Build() const;
};

// The direction arrow's part, after its image part.
struct GuiDirectionPart {
    int32_t mode = 0;  // 0 points from b to d, 1 marks d
    int32_t timeMs = 0;
    int32_t turnSpeed = 180;  // read and not used
    int32_t size = 32;
    int32_t threshold = 0;
};

Bytes GuiPanel(const GuiBox& box, const std::vector<Bytes>& children);
Bytes GuiImage(const GuiBox& box, const GuiImagePart& image);
Bytes GuiButton(const GuiBox& box, const GuiImagePart& image, const GuiButtonPart& button);
Bytes GuiDirection(const GuiBox& box, const GuiImagePart& image, const GuiDirectionPart& arrow);
Bytes GuiText(const GuiBox& box, const GuiTextPart& text);
Bytes GuiCounter(const GuiBox& box, const GuiTextPart& text, int32_t intervalMs, bool fast);

// A whole GUI file: the element-table size, the root element, the screen's
// own script.
Bytes GuiFile(int32_t tableSize, const Bytes& root, const ScriptRecord& script = {});

}  // namespace writer
