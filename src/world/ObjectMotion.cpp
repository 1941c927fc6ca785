// An object's motion steps, its facing and the tests its controls make
// before they move it.
#include <cmath>
#include <utility>

#include "core/Globals.h"
#include "script/Game.h"
#include "world/Collision.h"
#include "world/Level.h"
#include "world/Object.h"
#include "world/View.h"

namespace {

// The cap of a level file; a step outside any level keeps to it too.
constexpr float kDefaultMaxStep = 49.0f;

float stepCap() { return g_level ? g_level->maxStep : kDefaultMaxStep; }
float frameTime() { return g_game ? g_game->deltaTime : 0.0f; }

}  // namespace

float Object::StepHorizontal() {
    if (velocityX == 0.0f) return 0.0f;
    const float cap = stepCap();
    const float dt = frameTime();
    const float d = deceleration * dt;
    float step = (velocityX - d) * dt;
    if (step < 0.0f) {
        step = 0.0f;
        velocityX = 0.0f;
    } else {
        if (step >= cap) {
            velocityX -= (cap / step) * d;
            step = cap;
        } else {
            velocityX -= d;
        }
        if (speedX < 0.0f) velocityX = 0.0f;
    }
    const float move = static_cast<float>(dirX) * step;
    MoveByX(move);
    return move;
}

void Object::StepClimb() {
    if (velocityY == 0.0f) return;
    const float cap = stepCap();
    const float dt = frameTime();
    const float d = deceleration * dt;
    float step = (velocityY - d) * dt;
    if (step < 0.0f) {
        step = 0.0f;
        velocityY = 0.0f;
    } else {
        if (step >= cap) {
            velocityY -= (cap / step) * d;
            step = cap;
        } else {
            velocityY -= d;
        }
        if (speedY < 0.0f) velocityY = 0.0f;
    }
    MoveByY(static_cast<float>(dirY) * step);
}

float Object::StepVertical() {
    // On the ground nothing falls.
    if (contactD && dirY == 1) return 0.0f;
    const float cap = stepCap();
    const float dt = frameTime();
    float dv = gravity * dt * static_cast<float>(dirY);
    float step = (velocityY + dv) * dt;
    if (step < 0.0f && velocityY <= 0.0f) {
        // The top of a jump: turn without moving.
        velocityY = 0.0f;
        dirY = 1;
        return 0.0f;
    }
    if (step < 0.0f) {
        // The rise ends within this frame.
        dv = -velocityY;
        step = velocityY * dt;
    }
    if (dirY > 0 || gravity <= 0.0f) {
        // A script may set gravity to 0 or below: the capped rise has no
        // root to take then, and scales like a fall.
        if (step > cap) {
            velocityY += (cap / step) * dv;
            step = cap;
        } else {
            velocityY += dv;
        }
    } else {
        if (step > cap) {
            const float t = (-velocityY + std::sqrt(velocityY * velocityY + 4.0f * gravity * cap)) / (2.0f * gravity);
            dv = gravity * t * static_cast<float>(dirY);
            step = (velocityY + dv) * t;
        }
        velocityY += dv;
    }
    const float move = static_cast<float>(dirY) * step;
    MoveByY(move);
    return move;
}

void Object::SetFacing(int32_t newFacing) {
    if (newFacing == facing) return;
    facing = newFacing;
    std::swap(boxL, boxR);
    if (newFacing < 0) {
        if (view) view->flipX = 0;
        MirrorChildren(1);
    } else {
        if (view) view->flipX = 1;
        MirrorChildren(-1);
    }
    boxCentreX = static_cast<float>(static_cast<int64_t>(boxR) - boxL) * 0.5f;
    // The view moves around bounds that stay where they were.
    x -= 2.0f * boxCentreX;
}

bool Object::Intersects(const Object* other) const {
    if (dead || !active || !other) return false;
    return other->boundsR > boundsL && other->boundsL < boundsR && other->boundsD > boundsU && other->boundsU < boundsD;
}

bool Object::CollidesAt(float dx, float dy) {
    TrialPlacement trial(*this);
    PlaceX(x + dx);
    PlaceY(y + dy);
    Level* level = g_level;
    if (!level) return false;
    if (const LayerCollision* grid = level->collisionLayer) {
        const int32_t colL = grid->ColumnOf(-1, *this);
        const int32_t colR = grid->ColumnOf(1, *this);
        const int32_t rowU = grid->RowOf(-1, *this);
        const int32_t rowAboveBottom = grid->RowOf(2, *this);
        if (grid->GetCell(colR, rowU) || grid->GetCell(colL, rowU) || grid->GetCell(colR, rowAboveBottom) ||
            grid->GetCell(colL, rowAboveBottom))
            return true;
    }
    return FirstSolidOverlap() != nullptr;
}

Object* Object::FirstSolidOverlap() {
    Level* level = g_level;
    if (!level || !objectData) return nullptr;
    for (int32_t groupId : objectData->collideGroups) {
        const List<Object>* group = level->Group(groupId);
        if (!group) continue;
        // Nothing here runs script, so the plain walk holds. A solid object
        // in its own collide group must not block itself.
        for (auto* n = group->head; n; n = n->next) {
            Object* other = n->value;
            if (other != this && other->collisionKind == kCollideSolid && other->Intersects(this)) return other;
        }
    }
    return nullptr;
}

bool Object::CanMoveX(float dx, int32_t side) {
    const LayerCollision* grid = g_level ? g_level->collisionLayer : nullptr;
    if (!grid) return true;
    TrialPlacement trial(*this);
    PlaceX(x + dx);
    return grid->GetCell(grid->ColumnOf(side, *this), grid->RowOf(1, *this)) == nullptr;
}

void Object::SetState(int32_t newState) {
    if (stateNames && newState >= 0 && newState < kStateNamedCount)
        SetView((*stateNames)[static_cast<size_t>(newState)].c_str());
    state = newState;
}

void Object::SetView(const char* viewName) {
    if (!objectData || !objectData->views || !viewName) return;
    view = objectData->views->SwitchView(viewName, std::move(view));
}
