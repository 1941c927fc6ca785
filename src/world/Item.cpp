#include "world/Item.h"

Item::~Item() = default;
void Item::MoveByX(float d) { x += d; }
void Item::MoveByY(float d) { y += d; }
void Item::AttachTo(Item*, float, float) {}
void Item::Detach() {}
void Item::MoveChildrenX(float) {}
void Item::MoveChildrenY(float) {}
void Item::MirrorChildren(int32_t) {}
void Item::ReleaseChildren() {}
