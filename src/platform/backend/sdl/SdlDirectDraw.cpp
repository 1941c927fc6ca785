/*
 * Sends quads to SDL without the device's per-quad transform and snapping, in two ways. One builds
 * each quad from a centre point; the other captures the quads the device prepares during a drawing
 * and replays them. Both downcast unchecked, so the device and textures must be the SDL ones.
 */
#include "platform/backend/sdl/SdlDirectDraw.h"

#include <vector>

#include "platform/backend/sdl/SdlGraphicsDevice.h"

namespace sdl {

void DrawQuadsDirect(GraphicsDevice& device, Texture& texture, const float* centres, int count, float w, float h,
                     uint32_t argb) {
    SDL_Renderer* renderer = static_cast<SdlGraphicsDevice&>(device).Renderer();
    SDL_Texture* handle = static_cast<SdlTexture&>(texture).Handle();
    static const int indices[6] = {0, 1, 2, 2, 1, 3};
    const SDL_Color colour = {static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8), static_cast<Uint8>(argb),
                              static_cast<Uint8>(argb >> 24)};
    const float hw = w * 0.5f, hh = h * 0.5f;
    for (int i = 0; i < count; ++i) {
        const float x = centres[2 * i], y = centres[2 * i + 1];
        // Back-buffer y grows downwards, so y + hh is the bottom edge: centre (100, 50) at 32 x 16
        // spans x 84..116, y 42..58.
        SDL_Vertex v[4] = {
            {{x - hw, y + hh}, colour, {0.0f, 1.0f}},
            {{x + hw, y + hh}, colour, {1.0f, 1.0f}},
            {{x - hw, y - hh}, colour, {0.0f, 0.0f}},
            {{x + hw, y - hh}, colour, {1.0f, 0.0f}},
        };
        SDL_RenderGeometry(renderer, handle, v, 4, indices, 6);
    }
}

struct RecordedQuads::Quads {
    std::vector<PreparedQuad> list;
};

// Defined here because unique_ptr needs the complete Quads to destroy it.
RecordedQuads::RecordedQuads() : quads(std::make_unique<Quads>()) {}
RecordedQuads::~RecordedQuads() = default;
RecordedQuads::RecordedQuads(RecordedQuads&&) noexcept = default;
RecordedQuads& RecordedQuads::operator=(RecordedQuads&&) noexcept = default;
// A moved-from object holds null and counts 0.
size_t RecordedQuads::Count() const { return quads ? quads->list.size() : 0; }

RecordedQuads RecordQuads(GraphicsDevice& device, const std::function<void()>& draw) {
    RecordedQuads recorded;
    auto& sdlDevice = static_cast<SdlGraphicsDevice&>(device);
    sdlDevice.RecordQuads(&recorded.quads->list);
    draw();
    sdlDevice.RecordQuads(nullptr);
    return recorded;
}

void DrawRecordedQuads(GraphicsDevice& device, const RecordedQuads& recorded) {
    SDL_Renderer* renderer = static_cast<SdlGraphicsDevice&>(device).Renderer();
    // Quads keep raw texture pointers, so the textures must outlive the recording.
    for (const PreparedQuad& quad : recorded.quads->list) DrawPrepared(renderer, quad);
}

}  // namespace sdl
