/*
 * Keeps items attached to one another in a tree, where moving one by a distance moves everything
 * below it by the same distance. The moves recurse through the children's own MoveByX and MoveByY,
 * so the tree must never contain a loop. An item's end unlinks it from its level, its parent and
 * its children.
 */
#include "world/Item.h"

#include "world/Level.h"

Item::~Item() {
    if (Level* level = HomeLevel()) level->ForgetItem(this);
    Detach();
    ReleaseChildren();
}

Level* Item::HomeLevel() const { return static_cast<Level*>(home.get()); }

void Item::MoveByX(float d) {
    x += d;
    MoveChildrenX(d);
}

void Item::MoveByY(float d) {
    y += d;
    MoveChildrenY(d);
}

void Item::AttachTo(Item* newParent, float ox, float oy) {
    // Attaching to itself or to one of its own children would move the
    // pair after each other for ever.
    for (Item* up = newParent; up; up = up->parent)
        if (up == this) return;
    Detach();
    SetX(newParent->x + ox);
    SetY(newParent->y + oy);
    offsetX = ox;
    offsetY = oy;
    parent = newParent;
    newParent->children.PushBack(this);
}

void Item::Detach() {
    if (!parent) return;
    parent->children.Remove(this);
    parent = nullptr;
}

void Item::MoveChildrenX(float d) {
    for (auto* n = children.head; n; n = n->next) n->value->MoveByX(d);
}

void Item::MoveChildrenY(float d) {
    for (auto* n = children.head; n; n = n->next) n->value->MoveByY(d);
}

void Item::MirrorChildren(int32_t sign) {
    // A child 30 to the right with sign -1 moves by -60 and lands 30 to the left. offsetX stays as
    // it was, so sign 1 brings it back.
    for (auto* n = children.head; n; n = n->next) n->value->MoveByX(static_cast<float>(sign) * 2.0f * n->value->offsetX);
}

void Item::ReleaseChildren() {
    // The layer deletes them in its next update.
    while (Item* child = children.head ? children.head->value : nullptr) {
        // The child is fully unlinked before it is told, so a Detach from its side does nothing.
        child->parent = nullptr;
        children.RemoveNode(children.head);
        child->OnParentGone();
    }
}
