#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/backend/GraphicsMatrix.h"

// The vertex of every sprite quad: position, ARGB colour, texture coordinates.
struct SpriteVertex {
    float x, y, z;
    uint32_t diffuse;
    float u, v;
};
static_assert(sizeof(SpriteVertex) == 24, "a sprite vertex is 24 bytes");

enum class DeviceState { Ok, Lost, CanBeReset };
enum class TransformKind { World = 0, View = 1, Projection = 2 };
enum class BlendMode { Alpha, Additive };

// What a device is created and reset with.
struct PresentParameters {
    // 0 x 0 means the window's client area.
    int32_t backBufferWidth = 0;
    int32_t backBufferHeight = 0;
    bool windowed = false;
    bool vsync = false;
};

// A 32-bit ARGB texture. Row 0 of the texels is at v = 0. The handle may
// outlive its device: releasing it afterwards does nothing.
class Texture {
public:
    virtual ~Texture() = default;
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    // Copies Width() x Height() texels, rows pitch bytes apart.
    virtual void Write(const uint8_t* texels, int32_t pitch) = 0;
};

// The four vertices of one quad, drawn as a triangle strip 0-1-2-3.
class QuadBuffer {
public:
    SpriteVertex* Lock() { return vertices; }
    void Unlock() {}
    SpriteVertex vertices[4] = {};
};

// The graphics device the engine draws through. Transforms are kept here so
// every device answers GetTransform with what was set last.
class GraphicsDevice {
public:
    GraphicsDevice();
    virtual ~GraphicsDevice() = default;
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    virtual DeviceState TestCooperativeLevel() = 0;
    // False when the device could not be made usable again.
    virtual bool Reset(const PresentParameters& parameters) = 0;
    virtual void Clear(uint32_t argb) = 0;
    virtual void BeginScene() = 0;
    virtual void EndScene() = 0;
    virtual void Present() = 0;

    // Null when the device cannot make it.
    virtual std::unique_ptr<Texture> CreateTexture(int32_t width, int32_t height) = 0;
    virtual std::unique_ptr<QuadBuffer> CreateQuadBuffer() = 0;
    virtual int32_t MaxTextureSize() const = 0;

    virtual void SetBlend(BlendMode mode) = 0;
    virtual void SetLinearFilter(bool linear) = 0;
    // One textured quad under the current transforms and blend.
    virtual void DrawQuad(Texture* texture, const QuadBuffer& quad) = 0;

    // Writes the render target as a BMP file; false on failure.
    virtual bool SaveScreenshot(const std::string& path) = 0;

    void SetTransform(TransformKind kind, const Matrix& m);
    const Matrix& GetTransform(TransformKind kind) const { return transforms_[static_cast<int>(kind)]; }
    // World x view x projection, recomputed only after a change.
    const Matrix& Combined();

private:
    Matrix transforms_[3];
    Matrix combined_;
    bool combinedDirty_ = true;
};
