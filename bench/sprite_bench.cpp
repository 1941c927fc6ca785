// N sprites a frame: through Image::Draw and the graphics backend, against the
// same quads handed straight to SDL_RenderGeometry, on the software renderer.
// The texture is patterned, so a quad that is resampled instead of copied
// shows in the pixel comparison printed at the end.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchFrame.h"
#include "BenchRatio.h"
#include "BenchScene.h"
#include "core/Color.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "platform/Image.h"
#include "platform/Window.h"
#include "platform/backend/sdl/SdlDirectDraw.h"

namespace {

constexpr float kSide = 16.0f;
constexpr int32_t kTexture = 16;

struct Scene {
    Scene() {
        bench::OpenWindow(window);
        image = std::make_unique<Image>(0);
        image->texWidth = image->texHeight = kTexture;
        std::vector<uint8_t> texels;
        for (int32_t y = 0; y < kTexture; ++y)
            for (int32_t x = 0; x < kTexture; ++x)
                texels.insert(texels.end(), {static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16),
                                             static_cast<uint8_t>((x ^ y) * 16), 0xff});
        image->CreateTexture(texels.data());
        // A frame of the whole texture, texel-centred as frame files give it.
        auto frame = std::make_unique<UV>();
        frame->left = 0.5f / kTexture;
        frame->right = (kTexture + 0.5f) / kTexture;
        frame->top = 1.0f - 0.5f / kTexture;
        frame->bottom = 1.0f - (kTexture + 0.5f) / kTexture;
        image->uvs.push_back(std::move(frame));
        Random random;
        random.Seed(7);
        for (int i = 0; i < 10000; ++i) {
            float x = static_cast<float>(static_cast<uint32_t>(random.Next()) % 1000) - 500.0f;
            float y = static_cast<float>(static_cast<uint32_t>(random.Next()) % 740) - 370.0f;
            view.push_back(x);
            view.push_back(y);
            pixels.push_back(x + 512.0f);  // the same place in back-buffer pixels
            pixels.push_back(384.0f - y);
        }
    }
    ~Scene() {
        image.reset();
        g_window = nullptr;
    }
    void engine(int n) {
        for (int i = 0; i < n; ++i) image->Draw(0, view[2 * i], view[2 * i + 1], kSide, kSide, &kTint, false, false);
    }
    void bare(int n) {
        sdl::DrawQuadsDirect(*window.device, *image->texture, pixels.data(), n, kSide, kSide, ColorToArgb(kTint));
    }

    static const Color kTint;
    Window window;
    std::unique_ptr<Image> image;
    std::vector<float> view;
    std::vector<float> pixels;
};

const Color Scene::kTint(1.0f, 0.8f, 0.6f, 0.75f);

}  // namespace

int main(int argc, char** argv) {
    bench::UseHeadlessSdl();
    Scene s;
    bench::Pairs pairs;
    for (int n : {1000, 10000}) {
        pairs.AddSteps("sprites N = " + std::to_string(n), bench::FrameStep(s.window, [&s, n] { s.engine(n); }),
                       bench::FrameStep(s.window, [&s, n] { s.bare(n); }));
    }
    int result = pairs.Run(argc, argv);
    for (int n : {1000, 10000})
        bench::ReportSameFrame("sprites N = " + std::to_string(n), bench::FramePixels(s.window, [&] { s.engine(n); }),
                               bench::FramePixels(s.window, [&] { s.bare(n); }));
    return result;
}
