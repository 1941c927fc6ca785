#pragma once
#include <cstdint>

#include "script/Handle.h"

class Object;
class Script;

enum CameraMode : int32_t { kCameraFollow = 0, kCameraPlatform = 1, kCameraSnap = 2, kCameraPoint = 3 };

// Decides which part of the level is on screen: follows a target in one of
// four ways, stays inside its bounds and eases into them near their edges,
// and sets the world transform everything in the world is drawn under.
class Camera {
public:
    Camera();

    void Update();
    void ApplyView() const;
    void BeginFrame();
    void EndFrame();

    // The target is held by a handle: a deleted object leaves the camera
    // without one. Null, or a script that is not an object, clears it.
    void SetTarget(Script* object);
    Object* Target() const;
    void SetMode(int32_t newMode) { mode = newMode; }
    void SetBounds(int32_t lowX, int32_t highX, int32_t lowY, int32_t highY);
    // Bounds covering a block of the current level's collision cells.
    void SetBoundsFromCells(int32_t firstCol, int32_t lastCol, int32_t firstRow, int32_t lastRow);
    void SetLookX(float v);
    void SetLookY(float v);
    void SetFollowParams(uint8_t zone, float look);

    void Follow();
    void PlatformFollow();
    void UpdateFollowFactors(const Object& target);
    void Snap();
    void MoveToPoint();
    void MoveBy(float dx, float dy);
    void ClampToBounds();

    int32_t mode = kCameraPlatform;
    int32_t minX = -5000, maxX = 5000, minY = -5000, maxY = 5000;
    int32_t edgeMargin = 140;
    float lookX = 0.0f, lookY = 0.0f;
    float x = 0.0f, y = 0.0f;
    float prevX = 0.0f, prevY = 0.0f;
    float left = -512.0f, right = 512.0f, top = -384.0f, bottom = 384.0f;
    float viewWidth = 1024.0f, viewHeight = 768.0f;
    float halfViewWidth = 512.0f, halfViewHeight = 384.0f;
    float deltaX = 0.0f, deltaY = 0.0f;
    int32_t clampX = 0;  // 0 none, 1 minX side, 2 maxX side
    int32_t clampY = 0;  // 0 none, 3 minY side, 4 maxY side
    float pointX = 0.0f, pointY = 0.0f;
    uint8_t deadZone = 1;
    int32_t upMargin = 128, downMargin = 100;
    float factorX = 2.0f, factorY = 1.0f;
    float restFactorX = 2.0f, restFactorY = 1.0f;
    float movingFactorX = 8.0f, movingFactorY = 2.0f;
    float risingFactorY = 3.0f, fallingFactorY = 24.0f;
    float followFactor = 2.0f, pointFactor = 2.0f;

private:
    Handle<Script> target_;
};
