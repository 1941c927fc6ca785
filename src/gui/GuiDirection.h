#pragma once
#include <cstdint>

#include "gui/GuiImage.h"
#include "script/Handle.h"

class Object;

enum GuiDirectionMode : int32_t {
    kGuiDirectionPoint = 0,  // turns toward the bearing from b to d
    kGuiDirectionEdge = 1,   // marks d in the view or at its edge
};

// An arrow of a level's interface screen that points from one world object
// (b) to another (d). The objects are held by handle: a deleted one reads
// as unset, which hides the arrow.
class GuiDirection : public GuiImage {
public:
    GuiDirection(FileStream& stream, Gui* screen);
    ~GuiDirection() override = default;

    bool Update() override;
    void Draw() override;

    // The bearing of a vector, clockwise from screen-up (y down), in
    // [0, 360).
    static float AngleOf(float dx, float dy);
    float AngleBetweenObjects() const;
    float AngleFromCamera() const;
    bool IsTargetInView() const;
    void UpdatePointAt();
    void UpdateEdgeArrow();

    // Anything but an object stores none.
    void SetFrom(Script* object);
    void SetTo(Script* object);
    Object* From() const;
    Object* To() const;

    int32_t mode = kGuiDirectionPoint;
    float time = 0.0f;  // seconds, read and kept only
    int32_t turnSpeed = 180;  // degrees per second
    float size = 0.0f;
    float threshold = 0.0f;
    uint8_t closer = 0;
    float rightMargin = 0.0f, leftMargin = 0.0f, topMargin = 0.0f, bottomMargin = 0.0f;
    float angle = 0.0f;  // degrees, clockwise from screen-up
    float arrowOffset = 0.0f;

private:
    Handle<Script> from_;
    Handle<Script> to_;
};
