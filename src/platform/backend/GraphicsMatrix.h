#pragma once
#include <cmath>

// A 4 x 4 matrix for row vectors: a point is a row multiplied on the left, so
// MatrixMultiply(a, b) applies a first. Drawers compose local x saved world.
struct Matrix {
    float m[4][4];
};

inline Matrix MatrixIdentity() {
    Matrix r{};
    r.m[0][0] = r.m[1][1] = r.m[2][2] = r.m[3][3] = 1.0f;
    return r;
}

inline Matrix MatrixTranslation(float x, float y, float z) {
    Matrix r = MatrixIdentity();
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

inline Matrix MatrixScaling(float sx, float sy, float sz) {
    Matrix r{};
    r.m[0][0] = sx;
    r.m[1][1] = sy;
    r.m[2][2] = sz;
    r.m[3][3] = 1.0f;
    return r;
}

// A positive angle (radians) turns counter-clockwise with y pointing up.
inline Matrix MatrixRotationZ(float angle) {
    Matrix r = MatrixIdentity();
    float c = std::cos(angle), s = std::sin(angle);
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
}

inline Matrix MatrixMultiply(const Matrix& a, const Matrix& b) {
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    return r;
}

// Left-handed orthographic projection centred on the origin.
inline Matrix MatrixOrthoLH(float width, float height, float zNear, float zFar) {
    Matrix r{};
    r.m[0][0] = 2.0f / width;
    r.m[1][1] = 2.0f / height;
    r.m[2][2] = 1.0f / (zFar - zNear);
    r.m[3][2] = zNear / (zNear - zFar);
    r.m[3][3] = 1.0f;
    return r;
}

// The point (x, y, z, 1) times m; w is dropped (every matrix here is affine).
inline void TransformPoint(const Matrix& m, float x, float y, float z, float* outX, float* outY) {
    *outX = x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0];
    *outY = x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1];
}
