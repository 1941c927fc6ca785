// Stub: replaced by the camera work.
#include "world/Camera.h"

Camera::Camera() = default;
void Camera::Update() {}
void Camera::ApplyView() const {}
void Camera::BeginFrame() {}
void Camera::EndFrame() {}
void Camera::SetTarget(Script*) {}
Object* Camera::Target() const { return nullptr; }
void Camera::SetBounds(int32_t lowX, int32_t highX, int32_t lowY, int32_t highY) {
    minX = lowX;
    maxX = highX;
    minY = lowY;
    maxY = highY;
}
void Camera::SetBoundsFromCells(int32_t, int32_t, int32_t, int32_t) {}
void Camera::SetLookX(float) {}
void Camera::SetLookY(float) {}
void Camera::SetFollowParams(uint8_t, float) {}
void Camera::Follow() {}
void Camera::PlatformFollow() {}
void Camera::UpdateFollowFactors(const Object&) {}
void Camera::Snap() {}
void Camera::MoveToPoint() {}
void Camera::MoveBy(float, float) {}
void Camera::ClampToBounds() {}
