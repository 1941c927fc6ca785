// Stub: replaced by the collision layer work.
#include "world/Collision.h"

void CollisionData::Load() { loaded = true; }
LayerCollision::LayerCollision(FileStream&) {}
LayerCollision::~LayerCollision() = default;
Collision* LayerCollision::GetCell(int32_t, int32_t) const { return nullptr; }
int32_t LayerCollision::ColumnOf(int32_t, const Object&) const { return 0; }
int32_t LayerCollision::RowOf(int32_t, const Object&) const { return 0; }
float LayerCollision::GapX(int32_t, int32_t, const Object&) const { return 0.0f; }
float LayerCollision::GapY(int32_t, int32_t, const Object&) const { return 0.0f; }
float LayerCollision::SlopeGapX(int32_t, int32_t, const Collision*, int32_t, const Object&) const { return 0.0f; }
