#pragma once
#include <cstdint>

#include "core/List.h"
#include "script/Script.h"

class Level;

// Whatever lives in an object layer: a script with a position that other
// items can be attached to.
class Item : public Script {
public:
    Item() = default;
    ~Item() override;

    // Position operations; an object overrides them to keep its bounds.
    virtual void SetX(float v) { x = v; }
    virtual void SetY(float v) { y = v; }
    virtual void MoveToX(float v) { x = v; }
    virtual void MoveToY(float v) { y = v; }
    virtual void MoveByX(float d);
    virtual void MoveByY(float d);

    // Detaches first, so an item is in one child list only.
    void AttachTo(Item* newParent, float ox, float oy);
    void Detach();
    void MoveChildrenX(float d);
    void MoveChildrenY(float d);
    void MirrorChildren(int32_t sign);
    // Lets go of every child and tells it (a parent's end).
    void ReleaseChildren();
    // A child's parent is going; by default the child goes with it.
    virtual void OnParentGone() { dead = 1; }

    // The level the item lives in; its table entry, created-list node and
    // groups are let go through it, and never once it is gone.
    Level* HomeLevel() const;

    int32_t id = -1;
    uint8_t active = 1;
    uint8_t dead = 0;
    float x = 0.0f, y = 0.0f;
    Item* parent = nullptr;  // not owned
    float offsetX = 0.0f, offsetY = 0.0f;
    List<Item> children;  // nodes owned, items not
    Handle<Script> home;
};
