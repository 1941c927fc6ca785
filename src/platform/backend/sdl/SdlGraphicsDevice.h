#pragma once
#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/backend/GraphicsDevice.h"

namespace sdl {

// Cleared when the renderer goes, so textures made by it know not to touch it.
struct RendererLink {
    SDL_Renderer* renderer = nullptr;
};

class SdlTexture : public Texture {
public:
    SdlTexture(std::shared_ptr<RendererLink> link, SDL_Texture* texture, int32_t width, int32_t height);
    ~SdlTexture() override;
    int32_t Width() const override { return width_; }
    int32_t Height() const override { return height_; }
    void Write(const uint8_t* texels, int32_t pitch) override;
    // Every alpha byte of the last write is 255.
    bool Opaque() const { return opaque_; }

    // Null once the renderer that made it is gone.
    SDL_Texture* Handle() const { return link_->renderer ? texture_ : nullptr; }
    // Applies the blend to the texture only when it changes.
    void UseBlend(SDL_BlendMode mode);

private:
    std::shared_ptr<RendererLink> link_;
    SDL_Texture* texture_;
    int32_t width_;
    int32_t height_;
    SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
    bool opaque_ = false;
};

// One quad as it is handed to SDL: its texture, blend and vertices in
// back-buffer pixels.
struct PreparedQuad {
    SdlTexture* texture = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_Vertex vertices[4];
};

// Draws a prepared quad.
void DrawPrepared(SDL_Renderer* renderer, const PreparedQuad& quad);

// Moves a sprite quad's texture coordinates from the engine's pixel-centre
// convention to SDL's and keeps them inside the texture, as SDL demands.
void MatchPixelCentres(SDL_Vertex (&quad)[4]);

// Where a back buffer of back size shows on an output of out size: as large
// as fits with its own shape, centred, the rest left to black bars. A full
// screen of another shape than 4:3 is not stretched.
SDL_Rect LetterboxRect(int outWidth, int outHeight, int backWidth, int backHeight);

// Puts a quad whose corners all lie within a small tolerance of whole pixels,
// and whose texture coordinates within it of whole texels of a texW x texH
// texture, exactly on them; any other quad is left as it is. True when it
// snapped.
bool SnapToWholeTexels(SDL_Vertex (&quad)[4], int32_t texW, int32_t texH);

// SDL_Renderer behind the device. Everything is drawn into a back-buffer
// texture that lasts until the next clear, so a screenshot after present
// still reads what was drawn; present stretches it onto the window.
class SdlGraphicsDevice : public GraphicsDevice {
public:
    // Null when no renderer or back buffer can be made for the window.
    static std::unique_ptr<SdlGraphicsDevice> Create(SDL_Window* window, const PresentParameters& parameters);
    ~SdlGraphicsDevice() override;

    DeviceState TestCooperativeLevel() override;
    bool Reset(const PresentParameters& parameters) override;
    void Clear(uint32_t argb) override;
    void BeginScene() override;
    void EndScene() override;
    void Present() override;
    std::unique_ptr<Texture> CreateTexture(int32_t width, int32_t height) override;
    std::unique_ptr<QuadBuffer> CreateQuadBuffer() override;
    int32_t MaxTextureSize() const override { return maxTextureSize_; }
    void SetBlend(BlendMode mode) override;
    void SetLinearFilter(bool linear) override { linear_ = linear; }
    void DrawQuad(Texture* texture, const QuadBuffer& quad) override;
    bool SaveScreenshot(const std::string& path) override;

    SDL_Renderer* Renderer() const { return renderer_; }
    // While set, every quad drawn is also appended there, as SDL got it (the
    // benchmarks replay them without the engine). Null stops.
    void RecordQuads(std::vector<PreparedQuad>* into) { recording_ = into; }
    int32_t BackBufferWidth() const { return backWidth_; }
    int32_t BackBufferHeight() const { return backHeight_; }

private:
    SdlGraphicsDevice(SDL_Window* window, SDL_Renderer* renderer);
    bool makeBackBuffer(const PresentParameters& parameters);
    // False when there is nothing to draw.
    bool prepare(Texture* texture, const QuadBuffer& quad, PreparedQuad* out);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    std::shared_ptr<RendererLink> link_;
    SDL_Texture* backBuffer_ = nullptr;
    int32_t backWidth_ = 0;
    int32_t backHeight_ = 0;
    int32_t maxTextureSize_ = 0;
    SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
    bool linear_ = true;
    bool needsReset_ = false;
    int listenerId_ = 0;
    std::vector<PreparedQuad>* recording_ = nullptr;
};

}  // namespace sdl
