// N sprites a frame: through Image::Draw and the graphics backend, against the
// same quads handed straight to SDL_RenderGeometry, on the software renderer.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"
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
        window.SetFullscreen(false);
        window.SetSize(1024, 768);
        if (!window.Init()) std::abort();
        g_window = &window;
        image = std::make_unique<Image>(0);
        image->texWidth = image->texHeight = kTexture;
        std::vector<uint8_t> texels(kTexture * kTexture * 4, 0xff);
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
    Window window;
    std::unique_ptr<Image> image;
    std::vector<float> view;
    std::vector<float> pixels;
};

Scene& scene() {
    static Scene s;
    return s;
}

const Color kTint(1.0f, 0.8f, 0.6f, 0.75f);

void BM_ImageDraw(benchmark::State& state) {
    Scene& s = scene();
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        s.window.BeginScene();
        for (int i = 0; i < n; ++i) s.image->Draw(0, s.view[2 * i], s.view[2 * i + 1], kSide, kSide, &kTint, false, false);
        s.window.EndScene();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_BareRenderGeometry(benchmark::State& state) {
    Scene& s = scene();
    const int n = static_cast<int>(state.range(0));
    const uint32_t argb = ColorToArgb(kTint);
    for (auto _ : state) {
        s.window.BeginScene();
        sdl::DrawQuadsDirect(*s.window.device, *s.image->texture, s.pixels.data(), n, kSide, kSide, argb);
        s.window.EndScene();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_ImageDraw)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRenderGeometry)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    std::vector<bench::Ratio> ratios;
    for (const std::string n : {"1000", "10000"})
        ratios.push_back({"N = " + n + ": engine / bare", "BM_ImageDraw/" + n, "BM_BareRenderGeometry/" + n});
    return bench::RunWithRatios(argc, argv, ratios);
}
