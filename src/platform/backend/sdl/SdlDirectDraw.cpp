#include "platform/backend/sdl/SdlDirectDraw.h"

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
        SDL_Vertex v[4] = {
            {{x - hw, y + hh}, colour, {0.0f, 1.0f}},
            {{x + hw, y + hh}, colour, {1.0f, 1.0f}},
            {{x - hw, y - hh}, colour, {0.0f, 0.0f}},
            {{x + hw, y - hh}, colour, {1.0f, 0.0f}},
        };
        SDL_RenderGeometry(renderer, handle, v, 4, indices, 6);
    }
}

}  // namespace sdl
