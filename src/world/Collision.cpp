#include "world/Collision.h"

void CollisionData::Load() {
    if (loaded) return;
    loaded = true;
}
