#pragma once
#include <cstdint>

#include "core/Color.h"
#include "gui/GuiBase.h"

class FileStream;

// Selects the element class in a record; stored in the element.
enum GuiElementKind : int32_t {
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

// An element of a screen: its own event groups, a box centred on (x, y)
// relative to the holding panel (y down), flags, scale, rotation, colour.
class GuiItem : public GuiBase {
public:
    // The smallest element record: kind, id, visible, box, empty script.
    static constexpr int32_t kMinRecordBytes = 4 + 4 + 1 + 16 + 4;

    explicit GuiItem(GuiElementKind elementKind, Gui* elementScreen);
    ~GuiItem() override = default;

    // Runs the element's own queue and update list; true: draw it.
    bool Update() override;
    void Draw() override {}

    // Stores the element as its screen's hover element when the point
    // (relative to the holding panel) lies strictly inside the box.
    virtual bool HitTest(float px, float py);
    virtual void OnMouseDown() {}
    virtual void OnClick() {}
    virtual void OnMouseUpOutside() {}
    virtual void OnMouseMove(float px, float py) {}
    virtual void OnMouseEnter() {}
    virtual void OnMouseLeave() {}

    // Reads the kind and builds that class from the rest of the record; an
    // unknown kind is fatal. See GuiFactory.cpp for the kinds.
    static Script::Owned<GuiItem> Create(FileStream& stream, Gui* screen);

    // The common part: id, visible, box, script; raises "onInit" and queues
    // "onCreate".
    void Load(FileStream& stream);
    // Takes the element's slot in the screen's table.
    void Bind();

    // The element a GUI action names: "i" and a number (the current level's
    // interface screen), "t" (the running script, when it is an element), or
    // an expression giving an id in the running script's screen. Null when
    // it names nothing; an id that names nothing is printed.
    static GuiItem* FromScriptArg(const char* text, Script* running);

    GuiElementKind kind;
    int32_t id = -1;
    uint8_t visible = 1;
    uint8_t enabled = 1;
    float x = 0.0f;
    float y = 0.0f;
    float w = 1.0f;
    float h = 1.0f;
    float pivotX = 0.5f;  // half sizes of the hit box
    float pivotY = 0.5f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float rotation = 0.0f;  // degrees, clockwise on the screen
    Color colour;
};
