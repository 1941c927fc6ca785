#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

class GraphicsDevice;
class Texture;

namespace sdl {

// Draws count w x h quads, each centred on a back-buffer pixel position
// (x, y pairs in centres), with the whole texture, straight through
// SDL_RenderGeometry: no transform, no vertex buffer, one call per quad. The
// baseline that the sprite benchmark measures the engine's path against.
void DrawQuadsDirect(GraphicsDevice& device, Texture& texture, const float* centres, int count, float w, float h,
                     uint32_t argb);

// The quads some drawing handed to SDL, with their blends, kept to be drawn
// again straight through SDL_RenderGeometry: the baseline of a whole screen.
class RecordedQuads {
public:
    RecordedQuads();
    ~RecordedQuads();
    RecordedQuads(RecordedQuads&&) noexcept;
    RecordedQuads& operator=(RecordedQuads&&) noexcept;
    size_t Count() const;

    struct Quads;
    std::unique_ptr<Quads> quads;
};

// Runs draw() once on the SDL device (as the device's own drawing) and keeps
// every quad it drew.
RecordedQuads RecordQuads(GraphicsDevice& device, const std::function<void()>& draw);
void DrawRecordedQuads(GraphicsDevice& device, const RecordedQuads& recorded);

}  // namespace sdl
