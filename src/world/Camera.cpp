/*
 * Moves the view's centre once per Update, by the rule of the current mode, and keeps the view
 * inside the bounds. The moving modes share one frame: BeginFrame remembers the old position, the
 * move runs through MoveBy or ClampToBounds, and EndFrame derives the deltas and view edges from
 * the result. The layers read those deltas and edges, so they see what the last EndFrame left.
 * factorX and factorY carry over between frames as easing rates, and clampY from one frame's move
 * steers the next frame's choice of rate.
 */
#include "world/Camera.h"

#include <algorithm>

#include "core/FileStream.h"
#include "core/Globals.h"
#include "platform/Window.h"
#include "platform/backend/GraphicsMatrix.h"
#include "script/Game.h"
#include "world/Collision.h"
#include "world/Level.h"
#include "world/Object.h"

namespace {

// How far the look-ahead reaches in front of the target.
constexpr float kLookAhead = 250.0f;
// How much faster the vertical rate settles back to rest than it rose.
constexpr float kSettleRate = 12.0f;

// Zero without a game, so every step scaled by it comes out as no movement.
float frameTime() { return g_game ? g_game->deltaTime : 0.0f; }

// Covers the share dt of the remaining gap: from 2 towards 8 with dt 0.016 gives 2.096. The step
// shrinks with the gap, so rates change without a jerk.
void approach(float& value, float goal, float dt) { value += (goal - value) * dt; }

// One axis of MoveBy: a free move away from the edges, else an eased step
// towards the bound it heads for that never passes it.
void moveAxis(float& pos, int32_t& clamp, float d, float lo, float hi, float margin, float factor, float dt,
              int32_t loSide, int32_t hiSide) {
    const float n = pos + d;
    // The margin counts only on the side the move heads for. With lo -4488 and margin 140, a step
    // left is eased once it would end below -4348, while a step right from the same place is free.
    // A zero step on a bound matches no branch, so clamp keeps its side.
    if (lo + (d < 0.0f ? margin : 0.0f) < n && n < hi - (d > 0.0f ? margin : 0.0f)) {
        pos = n;
        clamp = 0;
    } else if (d < 0.0f && n < lo + margin) {
        // Both values are negative, so max picks the shorter step. At 88 units from lo with factor
        // 2 and dt 0.016 the eased step is -2.816, which replaces a requested -5.
        pos += std::max(d, (lo - pos) * factor * dt);
        if (pos <= lo) {
            pos = lo;
            clamp = loSide;
        } else {
            clamp = 0;
        }
    } else if (d > 0.0f && n > hi - margin) {
        // The mirror case: both values are positive, so min picks the shorter step.
        pos += std::min(d, (hi - pos) * factor * dt);
        if (pos >= hi) {
            pos = hi;
            clamp = hiSide;
        } else {
            clamp = 0;
        }
    }
}

// The hard limit without easing. A position exactly on a bound counts as clamped.
void clampAxis(float& pos, int32_t& clamp, float lo, float hi, int32_t loSide, int32_t hiSide) {
    if (lo < pos && pos < hi) {
        clamp = 0;
    } else if (pos <= lo) {
        pos = lo;
        clamp = loSide;
    } else {
        pos = hi;
        clamp = hiSide;
    }
}

// The upper limit first, so bounds narrower than the view keep the lower.
float keepBetween(float v, float lo, float hi) {
    if (v > hi) v = hi;
    if (v < lo) v = lo;
    return v;
}

// The upper test comes last, so a grid with no cells yields -1.
int32_t clampCell(int32_t n, int32_t count) {
    if (n < 0) n = 0;
    if (n >= count) n = count - 1;
    return n;
}

}  // namespace

Camera::Camera() = default;

// SetMode takes any number; an unknown one leaves position, deltas and edges untouched.
void Camera::Update() {
    switch (mode) {
        case kCameraFollow: Follow(); break;
        case kCameraPlatform: PlatformFollow(); break;
        case kCameraSnap: Snap(); break;
        case kCameraPoint: MoveToPoint(); break;
        default: break;
    }
}

void Camera::ApplyView() const {
    GraphicsDevice* device = g_window ? g_window->device.get() : nullptr;
    if (!device) return;
    // Drawing negates world y, so the camera's point lands on the screen's centre.
    device->SetTransform(TransformKind::World, MatrixTranslation(-x, y, 0.0f));
}

// Must run before the move, because EndFrame measures the deltas from the position saved here.
void Camera::BeginFrame() {
    deltaX = deltaY = 0.0f;
    prevX = x;
    prevY = y;
    ApplyView();
}

void Camera::EndFrame() {
    deltaX = x - prevX;
    deltaY = y - prevY;
    // World y grows downwards, so top is the smaller value. At x 100 with a half width of 512 the
    // view spans -412 to 612.
    left = x - halfViewWidth;
    right = x + halfViewWidth;
    top = y - halfViewHeight;
    bottom = y + halfViewHeight;
    // The position has changed since BeginFrame set the transform, so it is set again.
    ApplyView();
}

void Camera::SetTarget(Script* object) {
    // This check is what allows Target to cast without one.
    auto* target = dynamic_cast<Object*>(object);
    target_ = target ? target->GetHandle() : Handle<Script>();
}

// Only objects are ever stored, so a live handle is an object.
Object* Camera::Target() const { return static_cast<Object*>(target_.get()); }

// The bounds limit the edges of the view, not its centre: the moves inset them by half the view.
// The camera itself stays put until its next move.
void Camera::SetBounds(int32_t lowX, int32_t highX, int32_t lowY, int32_t highY) {
    minX = lowX;
    maxX = highX;
    minY = lowY;
    maxY = highY;
}

void Camera::SetBoundsFromCells(int32_t firstCol, int32_t lastCol, int32_t firstRow, int32_t lastRow) {
    const LayerCollision* grid = g_level ? g_level->collisionLayer : nullptr;
    if (!grid) return;
    firstCol = clampCell(firstCol, grid->cols);
    lastCol = clampCell(lastCol, grid->cols);
    firstRow = clampCell(firstRow, grid->rows);
    lastRow = clampCell(lastRow, grid->rows);
    minX = TruncateToInt(static_cast<float>(firstCol) * grid->cellW - grid->halfW);
    // The last cell is included, hence the + 1 to reach its far edge. With ten columns of 64
    // (halfW 320), columns 2 to 4 give minX -192 and maxX 0.
    maxX = TruncateToInt(static_cast<float>(lastCol + 1) * grid->cellW - grid->halfW);
    minY = TruncateToInt(static_cast<float>(firstRow) * grid->cellH - grid->halfH);
    maxY = TruncateToInt(static_cast<float>(lastRow + 1) * grid->cellH - grid->halfH);
}

// Without a window the camera's own view size stands in: it is the size a
// window starts with.
void Camera::SetLookX(float v) {
    const float half = g_window ? g_window->halfWidth : halfViewWidth;
    // lookX is added now, so changing it later does not shift the stored point. MoveToPoint is
    // what travels there.
    pointX = keepBetween(v + lookX, static_cast<float>(minX) + half, static_cast<float>(maxX) - half);
}

void Camera::SetLookY(float v) {
    const float half = g_window ? g_window->halfHeight : halfViewHeight;
    pointY = keepBetween(v + lookY, static_cast<float>(minY) + half, static_cast<float>(maxY) - half);
}

// A zone of 0 turns the dead zone off. The look set here stays, whereas PlatformFollow keeps
// rewriting lookX.
void Camera::SetFollowParams(uint8_t zone, float look) {
    deadZone = zone;
    lookY = look;
}

// The step is a fixed share of the gap: 100 units at factor 2 and dt 0.016 move 3.2. factorX and
// factorY matter here only for the easing near the bounds.
void Camera::Follow() {
    const Object* target = Target();
    if (!target) return;
    const float dt = frameTime();
    BeginFrame();
    MoveBy((target->x + lookX - x) * followFactor * dt, (target->y + lookY - y) * followFactor * dt);
    EndFrame();
}

void Camera::PlatformFollow() {
    const Object* target = Target();
    if (!target) return;
    const float dt = frameTime();
    // The look-ahead slides to the side the target faces; any dirX that is not positive counts as
    // left. After a turn to the right it goes from -250 to -242 in a frame of 0.016.
    if (target->dirX > 0) {
        lookX += (kLookAhead - lookX) * dt;
        if (lookX > kLookAhead) lookX = kLookAhead;
    } else {
        lookX -= (lookX + kLookAhead) * dt;
        if (lookX < -kLookAhead) lookX = -kLookAhead;
    }
    BeginFrame();
    // Comes before the steps are worked out, so they use this frame's rates.
    UpdateFollowFactors(*target);
    const float dx = (target->x + lookX - x) * factorX * dt;
    // Positive when the wanted height lies below the camera. With the default margins, values from
    // -128 to 100 are inside the dead zone.
    const float e = target->y + lookY - y;
    float dy = 0.0f;
    if (!deadZone) {
        dy = e * factorY * dt;
    } else if (!target->movedY || target->contactD) {
        dy = e * followFactor * dt;
    } else if (e > static_cast<float>(downMargin) || e < static_cast<float>(-upMargin)) {
        dy = (e > 0.0f ? e - lookY : e + lookY) * factorY * dt;
    }
    // Else the target jumps or drops a little inside the dead zone: hold the height.
    MoveBy(dx, dy);
    EndFrame();
}

// Eases the rates rather than switching them. It reads y before the move, so PlatformFollow must
// call it ahead of MoveBy.
void Camera::UpdateFollowFactors(const Object& target) {
    const float dt = frameTime();
    approach(factorX, target.movedX ? movingFactorX : restFactorX, dt);
    if (!deadZone) {
        approach(factorY, target.movedY ? movingFactorY : restFactorY, dt);
        return;
    }
    if (target.contactD) {
        approach(factorY, restFactorY, dt);
        return;
    }
    const float e = target.y + lookY - y;
    if (target.frameDY < 0.0f && e < static_cast<float>(-upMargin)) {
        approach(factorY, risingFactorY, dt);
    } else if (clampY != 4 && target.frameDY >= 0.0f && e > static_cast<float>(downMargin)) {
        // A frameDY of zero or more means not rising. Once the view rests on its lower bound
        // (clampY 4) there is nothing left to catch up with, so the rate is not raised.
        approach(factorY, fallingFactorY, dt);
    } else {
        factorY += (restFactorY - factorY) * dt * kSettleRate;
        if (factorY > restFactorY) factorY = restFactorY;
    }
}

void Camera::Snap() {
    const Object* target = Target();
    if (!target) return;
    BeginFrame();
    x = target->x + lookX;
    y = target->y + lookY;
    // A snap must arrive at once, so it takes the hard clamp rather than MoveBy's eased one. The
    // whole jump still shows up in the deltas.
    ClampToBounds();
    EndFrame();
}

void Camera::MoveToPoint() {
    const float dt = frameTime();
    BeginFrame();
    // The travel uses pointFactor directly; these two are brought along because MoveBy eases near
    // the bounds with them.
    approach(factorX, pointFactor, dt);
    approach(factorY, pointFactor, dt);
    MoveBy((pointX - x) * pointFactor * dt, (pointY - y) * pointFactor * dt);
    EndFrame();
}

// dx and dy are already scaled by time; dt is needed again only for the eased steps. The limits
// apply to the centre, so minX -5000 with a half width of 512 stops it at -4488.
void Camera::MoveBy(float dx, float dy) {
    const float dt = frameTime();
    const float margin = static_cast<float>(edgeMargin);
    moveAxis(x, clampX, dx, static_cast<float>(minX) + halfViewWidth, static_cast<float>(maxX) - halfViewWidth, margin,
             factorX, dt, 1, 2);
    moveAxis(y, clampY, dy, static_cast<float>(minY) + halfViewHeight, static_cast<float>(maxY) - halfViewHeight,
             margin, factorY, dt, 3, 4);
}

void Camera::ClampToBounds() {
    clampAxis(x, clampX, static_cast<float>(minX) + halfViewWidth, static_cast<float>(maxX) - halfViewWidth, 1, 2);
    clampAxis(y, clampY, static_cast<float>(minY) + halfViewHeight, static_cast<float>(maxY) - halfViewHeight, 3, 4);
}
