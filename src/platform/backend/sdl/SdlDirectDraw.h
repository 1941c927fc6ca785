#pragma once
#include <cstdint>

class GraphicsDevice;
class Texture;

namespace sdl {

// Draws count w x h quads, each centred on a back-buffer pixel position
// (x, y pairs in centres), with the whole texture, straight through
// SDL_RenderGeometry: no transform, no vertex buffer, one call per quad. The
// baseline that the sprite benchmark measures the engine's path against.
void DrawQuadsDirect(GraphicsDevice& device, Texture& texture, const float* centres, int count, float w, float h,
                     uint32_t argb);

}  // namespace sdl
