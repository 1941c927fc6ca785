#include "platform/backend/sdl/SdlGraphicsDevice.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/backend/GraphicsBmp.h"
#include "platform/backend/sdl/SdlEvents.h"

namespace sdl {

namespace {

constexpr int32_t kUnlimitedTextureSize = 16384;
const int kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
// How far from a whole pixel or texel float error may leave a corner of a
// quad meant to lie on it: far above the error of the transform, far below
// anything drawn on purpose.
constexpr float kWholeTolerance = 1.0f / 256.0f;

// Far beyond any screen or texture; also keeps the conversion below in range.
constexpr float kWholeLimit = 1 << 24;

bool nearWhole(float value, float* whole) {
    if (!(std::fabs(value) < kWholeLimit)) return false;
    // Rounded through an int: this runs for every quad, and the library's
    // rounding is a call.
    *whole = static_cast<float>(static_cast<int32_t>(value + (value < 0 ? -0.5f : 0.5f)));
    return std::fabs(value - *whole) <= kWholeTolerance;
}

// The texture coordinate whose product with the size, as SDL works it out
// in float and truncates, is the whole texel: k / size itself may fall a
// hair below when size is no power of two.
float wholeTexel(float texel, int32_t size) {
    const float s = static_cast<float>(size);
    float coordinate = texel / s;
    while (coordinate * s < texel) coordinate = std::nextafter(coordinate, 2.0f);
    return coordinate;
}

}  // namespace

void MatchPixelCentres(SDL_Vertex (&quad)[4]) {
    // The engine's pixel centres lie on whole coordinates, SDL's half way
    // between. Sampling each SDL pixel centre where the engine would have
    // sampled means moving the texture coordinates back by half a pixel
    // along the quad: texel-centred frames then land on texel edges, so a
    // frame reaching the texture's edge stays inside it at 1:1.
    const float ex = quad[1].position.x - quad[0].position.x, ey = quad[1].position.y - quad[0].position.y;
    const float fx = quad[2].position.x - quad[0].position.x, fy = quad[2].position.y - quad[0].position.y;
    const float det = ex * fy - ey * fx;
    if (std::fabs(det) > 1e-12f) {
        const float a = 0.5f * (fy - fx) / det, b = 0.5f * (ex - ey) / det;
        const float du = a * (quad[1].tex_coord.x - quad[0].tex_coord.x) + b * (quad[2].tex_coord.x - quad[0].tex_coord.x);
        const float dv = a * (quad[1].tex_coord.y - quad[0].tex_coord.y) + b * (quad[2].tex_coord.y - quad[0].tex_coord.y);
        for (SDL_Vertex& p : quad) {
            p.tex_coord.x -= du;
            p.tex_coord.y -= dv;
        }
    }
    // SDL refuses coordinates outside the texture; what is left over (a
    // scaled frame reaching the edge) is pulled in.
    for (SDL_Vertex& p : quad) {
        p.tex_coord.x = SDL_clamp(p.tex_coord.x, 0.0f, 1.0f);
        p.tex_coord.y = SDL_clamp(p.tex_coord.y, 0.0f, 1.0f);
    }
}

bool SnapToWholeTexels(SDL_Vertex (&quad)[4], int32_t texW, int32_t texH) {
    float x[4], y[4], u[4], v[4];
    for (int i = 0; i < 4; ++i) {
        const SDL_Vertex& p = quad[i];
        if (!nearWhole(p.position.x, &x[i]) || !nearWhole(p.position.y, &y[i]) ||
            !nearWhole(p.tex_coord.x * static_cast<float>(texW), &u[i]) ||
            !nearWhole(p.tex_coord.y * static_cast<float>(texH), &v[i]))
            return false;
    }
    for (int i = 0; i < 4; ++i) {
        quad[i].position = {x[i], y[i]};
        quad[i].tex_coord = {wholeTexel(u[i], texW), wholeTexel(v[i], texH)};
    }
    return true;
}

SdlTexture::SdlTexture(std::shared_ptr<RendererLink> link, SDL_Texture* texture, int32_t width, int32_t height)
    : link_(std::move(link)), texture_(texture), width_(width), height_(height) {}

SdlTexture::~SdlTexture() {
    // A renderer destroys its textures with itself.
    if (link_->renderer && texture_) SDL_DestroyTexture(texture_);
}

void SdlTexture::Write(const uint8_t* texels, int32_t pitch) {
    if (!link_->renderer || !texture_) return;
    // Stored top row first, as SDL draws unflipped quads fastest; the device
    // turns v around to match.
    const size_t row = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> flipped(row * static_cast<size_t>(height_));
    for (int32_t y = 0; y < height_; ++y)
        std::memcpy(&flipped[static_cast<size_t>(height_ - 1 - y) * row], texels + static_cast<size_t>(y) * pitch, row);
    SDL_UpdateTexture(texture_, nullptr, flipped.data(), static_cast<int>(row));
    opaque_ = true;
    for (size_t a = 3; a < flipped.size() && opaque_; a += 4) opaque_ = flipped[a] == 0xff;
}

void SdlTexture::UseBlend(SDL_BlendMode mode) {
    if (blend_ == mode) return;
    blend_ = mode;
    SDL_SetTextureBlendMode(texture_, mode);
}

std::unique_ptr<SdlGraphicsDevice> SdlGraphicsDevice::Create(SDL_Window* window, const PresentParameters& parameters) {
    if (!window) return nullptr;
    Uint32 flags = SDL_RENDERER_TARGETTEXTURE | (parameters.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) return nullptr;
    std::unique_ptr<SdlGraphicsDevice> device(new SdlGraphicsDevice(window, renderer));
    if (!device->makeBackBuffer(parameters)) return nullptr;
    return device;
}

SdlGraphicsDevice::SdlGraphicsDevice(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window), renderer_(renderer), link_(std::make_shared<RendererLink>()) {
    link_->renderer = renderer;
    SDL_RendererInfo info;
    int32_t limit = 0;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        limit = info.max_texture_width;
        if (info.max_texture_height > 0 && (limit == 0 || info.max_texture_height < limit))
            limit = info.max_texture_height;
    }
    maxTextureSize_ = limit > 0 ? limit : kUnlimitedTextureSize;
    listenerId_ = AddEventListener([this](const SDL_Event& e) {
        if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) needsReset_ = true;
    });
}

SdlGraphicsDevice::~SdlGraphicsDevice() {
    RemoveEventListener(listenerId_);
    if (backBuffer_) SDL_DestroyTexture(backBuffer_);
    link_->renderer = nullptr;
    SDL_DestroyRenderer(renderer_);
}

bool SdlGraphicsDevice::makeBackBuffer(const PresentParameters& parameters) {
    SDL_SetRenderTarget(renderer_, nullptr);
    if (backBuffer_) SDL_DestroyTexture(backBuffer_);
    backBuffer_ = nullptr;
    int w = parameters.backBufferWidth, h = parameters.backBufferHeight;
    if (w <= 0 || h <= 0) SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w <= 0 || h <= 0) return false;
    backBuffer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!backBuffer_) return false;
    backWidth_ = w;
    backHeight_ = h;
    SDL_SetTextureBlendMode(backBuffer_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(backBuffer_, SDL_ScaleModeLinear);
    SDL_SetRenderTarget(renderer_, backBuffer_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    return true;
}

DeviceState SdlGraphicsDevice::TestCooperativeLevel() {
    return needsReset_ || !backBuffer_ ? DeviceState::CanBeReset : DeviceState::Ok;
}

bool SdlGraphicsDevice::Reset(const PresentParameters& parameters) {
    SDL_RenderSetVSync(renderer_, parameters.vsync ? 1 : 0);
    needsReset_ = false;
    return makeBackBuffer(parameters);
}

void SdlGraphicsDevice::Clear(uint32_t argb) {
    if (!backBuffer_) return;
    SDL_SetRenderTarget(renderer_, backBuffer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                           static_cast<Uint8>(argb), static_cast<Uint8>(argb >> 24));
    SDL_RenderClear(renderer_);
}

void SdlGraphicsDevice::BeginScene() {
    if (backBuffer_) SDL_SetRenderTarget(renderer_, backBuffer_);
}

void SdlGraphicsDevice::EndScene() { SDL_RenderFlush(renderer_); }

SDL_Rect LetterboxRect(int outWidth, int outHeight, int backWidth, int backHeight) {
    if (outWidth <= 0 || outHeight <= 0 || backWidth <= 0 || backHeight <= 0) return {0, 0, outWidth, outHeight};
    // Compared in integers, so an output of exactly the back buffer's shape
    // is filled to the last pixel.
    const int64_t wide = static_cast<int64_t>(outWidth) * backHeight, tall = static_cast<int64_t>(outHeight) * backWidth;
    SDL_Rect r{0, 0, outWidth, outHeight};
    if (wide > tall) {
        r.w = static_cast<int>(tall / backHeight);
        r.x = (outWidth - r.w) / 2;
    } else if (tall > wide) {
        r.h = static_cast<int>(wide / backWidth);
        r.y = (outHeight - r.h) / 2;
    }
    return r;
}

void SdlGraphicsDevice::Present() {
    if (!backBuffer_) return;
    SDL_SetRenderTarget(renderer_, nullptr);
    int outWidth = 0, outHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outWidth, &outHeight);
    const SDL_Rect shown = LetterboxRect(outWidth, outHeight, backWidth_, backHeight_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, backBuffer_, nullptr, &shown);
    SDL_RenderPresent(renderer_);
    SDL_SetRenderTarget(renderer_, backBuffer_);
}

std::unique_ptr<Texture> SdlGraphicsDevice::CreateTexture(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || width > maxTextureSize_ || height > maxTextureSize_) return nullptr;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, linear_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return std::make_unique<SdlTexture>(link_, texture, width, height);
}

std::unique_ptr<QuadBuffer> SdlGraphicsDevice::CreateQuadBuffer() { return std::make_unique<QuadBuffer>(); }

void SdlGraphicsDevice::SetBlend(BlendMode mode) {
    blend_ = mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

bool SdlGraphicsDevice::prepare(Texture* texture, const QuadBuffer& quad, PreparedQuad* out) {
    if (!texture || !backBuffer_) return false;
    auto* sdlTexture = static_cast<SdlTexture*>(texture);
    if (!sdlTexture->Handle()) return false;
    out->texture = sdlTexture;
    out->blend = blend_;
    bool opaqueVertices = true;
    const Matrix& m = Combined();
    const float halfW = static_cast<float>(backWidth_) * 0.5f;
    const float halfH = static_cast<float>(backHeight_) * 0.5f;
    SDL_Vertex (&v)[4] = out->vertices;
    for (int i = 0; i < 4; ++i) {
        const SpriteVertex& s = quad.vertices[i];
        float cx, cy;
        TransformPoint(m, s.x, s.y, s.z, &cx, &cy);
        v[i].position.x = (cx + 1.0f) * halfW;
        v[i].position.y = (1.0f - cy) * halfH;
        v[i].color.a = static_cast<Uint8>(s.diffuse >> 24);
        v[i].color.r = static_cast<Uint8>(s.diffuse >> 16);
        v[i].color.g = static_cast<Uint8>(s.diffuse >> 8);
        v[i].color.b = static_cast<Uint8>(s.diffuse);
        v[i].tex_coord.x = s.u;
        v[i].tex_coord.y = 1.0f - s.v;
        opaqueVertices &= v[i].color.a == 255;
    }
    MatchPixelCentres(v);
    SnapToWholeTexels(v, sdlTexture->Width(), sdlTexture->Height());
    // Blending an opaque texel at full vertex alpha gives the texel itself:
    // copying it is the same picture for far less work.
    if (blend_ == SDL_BLENDMODE_BLEND && opaqueVertices && sdlTexture->Opaque()) out->blend = SDL_BLENDMODE_NONE;
    return true;
}

void DrawPrepared(SDL_Renderer* renderer, const PreparedQuad& quad) {
    quad.texture->UseBlend(quad.blend);
    SDL_RenderGeometry(renderer, quad.texture->Handle(), quad.vertices, 4, kQuadIndices, 6);
}

void SdlGraphicsDevice::DrawQuad(Texture* texture, const QuadBuffer& quad) {
    PreparedQuad prepared;
    if (!prepare(texture, quad, &prepared)) return;
    if (recording_) recording_->push_back(prepared);
    DrawPrepared(renderer_, prepared);
}

bool SdlGraphicsDevice::SaveScreenshot(const std::string& path) {
    if (!backBuffer_) return false;
    SDL_SetRenderTarget(renderer_, backBuffer_);
    std::vector<uint8_t> pixels(static_cast<size_t>(backWidth_) * static_cast<size_t>(backHeight_) * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), backWidth_ * 4) != 0)
        return false;
    return SaveBmp32(path, backWidth_, backHeight_, pixels.data(), backWidth_ * 4);
}

}  // namespace sdl
