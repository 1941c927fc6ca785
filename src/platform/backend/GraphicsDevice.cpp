/*
 * Stores the three transforms and caches their product: SetTransform only marks it stale, and
 * Combined multiplies again when next asked.
 */
#include "platform/backend/GraphicsDevice.h"

GraphicsDevice::GraphicsDevice() {
    for (Matrix& m : transforms_) m = MatrixIdentity();
    combined_ = MatrixIdentity();
}

void GraphicsDevice::SetTransform(TransformKind kind, const Matrix& m) {
    transforms_[static_cast<int>(kind)] = m;
    combinedDirty_ = true;
}

const Matrix& GraphicsDevice::Combined() {
    if (combinedDirty_) {
        // Indices follow TransformKind, so its values must keep the order world, view, projection.
        combined_ = MatrixMultiply(MatrixMultiply(transforms_[0], transforms_[1]), transforms_[2]);
        combinedDirty_ = false;
    }
    return combined_;
}
