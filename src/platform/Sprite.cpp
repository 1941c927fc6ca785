// The drawing members of Image: one frame as a textured, coloured quad.
#include "platform/Sprite.h"

#include <cmath>

#include "core/Color.h"
#include "core/Globals.h"
#include "platform/Image.h"
#include "platform/Window.h"
#include "platform/backend/GraphicsDevice.h"

uint32_t SpriteColor(const Color* colour) { return colour ? ColorToArgb(*colour) : 0xFFFFFFFFu; }

void Image::drawQuad(int32_t frame, float left, float right, float bottom, float top, const Color* colour) {
    const UV* uv = Frame(frame);
    GraphicsDevice* device = g_window ? g_window->device.get() : nullptr;
    // A frame the table lacks, or an image without texture, draws nothing.
    if (!uv || !texture || !vertexBuffer || !device) return;
    const uint32_t diffuse = SpriteColor(colour);
    SpriteVertex* v = vertexBuffer->Lock();
    v[0] = {left, bottom, 0.0f, diffuse, uv->left, uv->bottom};
    v[1] = {right, bottom, 0.0f, diffuse, uv->right, uv->bottom};
    v[2] = {left, top, 0.0f, diffuse, uv->left, uv->top};
    v[3] = {right, top, 0.0f, diffuse, uv->right, uv->top};
    vertexBuffer->Unlock();
    device->DrawQuad(texture.get(), *vertexBuffer);
}

namespace {

// Half a side, worked out in double precision and held as f32; a flip
// exchanges the two edges.
float half(float side, bool flip) {
    float h = static_cast<float>(side * 0.5);
    return flip ? -h : h;
}

}  // namespace

void Image::DrawCentered(int32_t frame, float w, float h, const Color* colour, bool flipX, bool flipY) {
    const float hw = half(w, flipX), hh = half(h, flipY);
    drawQuad(frame, -hw, hw, -hh, hh, colour);
}

void Image::Draw(int32_t frame, float x, float y, float w, float h, const Color* colour, bool flipX, bool flipY) {
    const float hw = half(w, flipX), hh = half(h, flipY);
    drawQuad(frame, x - hw, x + hw, y - hh, y + hh, colour);
}

void Image::DrawCorner(int32_t frame, float x, float y, float w, float h, const Color* colour) {
    drawQuad(frame, x, x + w, y, y + h, colour);
}
