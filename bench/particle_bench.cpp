// A particle effect of 10 emitters, half additive and half alpha, holding
// 2,000 live particles that turn, grow and fade. Its update per level frame
// against a bare loop moving as many plain particles, and its drawing on the
// software renderer against the same quads handed straight to
// SDL_RenderGeometry.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchFrame.h"
#include "BenchRatio.h"
#include "BenchScene.h"
#include "core/Data.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "platform/Image.h"
#include "platform/Window.h"
#include "platform/backend/sdl/SdlDirectDraw.h"
#include "script/Game.h"
#include "world/Particle.h"
#include "writer/Bmp.h"
#include "writer/DataFile.h"
#include "writer/Image.h"
#include "writer/Level.h"

namespace {

// Writes a small game folder holding one particle type, loads it through the registry, and times
// the engine's update and drawing against bare counterparts on one shared Scene. Its constructor
// keeps a strict order: content first, then the window and globals, then the registry, then the
// effect, which runs until its population is steady. The bare drawing replays quads recorded from
// the effect, so they show the same frame only until its next update.
constexpr int kEmitters = 10;
constexpr int kPerEmitter = 200;
// The labels in main spell out this product, 10 * 200 = 2000, as text, so they have to change
// along with it.
constexpr int kParticles = kEmitters * kPerEmitter;
// Both sides step by this much: the engine through game.deltaTime, the plain particles as an
// argument. A life of 1 s lasts 1 / 0.02 = 50 frames.
constexpr float kFrame = 0.02f;

writer::ParticleEmitterRecord emitterOf(bool additive) {
    writer::ParticleEmitterRecord e;
    e.burst = 1;  // keeps its 200 alive, replacing the ones that die
    e.additive = additive ? 1 : 0;
    e.rotationMode = 1;
    e.shape = 3;
    e.areaWidth = 600;
    e.areaHeight = 400;
    using writer::CurveRecord;
    e.curves[0] = CurveRecord::Constant(1.0f);            // life
    e.curves[1] = CurveRecord::Constant(0.5f);
    e.curves[2] = CurveRecord::Constant(kPerEmitter);     // emission
    e.curves[4] = CurveRecord::Constant(12.0f);           // width
    e.curves[6] = CurveRecord{{0.0f, 0.5f}, {1.0f, 2.0f}};
    e.curves[13] = CurveRecord::Constant(90.0f);          // spin
    e.curves[19] = CurveRecord::Constant(40.0f);          // acceleration y
    e.curves[25] = CurveRecord::Constant(60.0f);          // start speed
    e.curves[32] = CurveRecord{{0.0f, 1.0f}, {1.0f, 0.3f}};
    e.curves[34] = CurveRecord{{0.0f, 1.0f}, {0.7f, 0.8f}, {1.0f, 0.0f}};  // fades out
    return e;
}

struct Scene {
    Scene() {
        folder.Enter();
        std::vector<uint32_t> texels;
        for (uint32_t y = 0; y < 16; ++y)
            for (uint32_t x = 0; x < 16; ++x) texels.push_back(0xff000000u | (x * 16) << 16 | (y * 16) << 8 | 0x80u);
        writer::WriteFile("Content/Spark.bmp", writer::Bmp(16, 16, texels).data);
        writer::WriteFile("Content/Spark.dat", writer::FrameFile(1, {{0, 0, 16, 0, 16}}).data);
        writer::DataFile file;
        file.AddImage(writer::ImageRecord("Content/Spark.bmp"));
        writer::ParticleDataRecord type;
        type.loop = 1;
        // Even emitters are additive and odd ones are not: five of each, alternating, so no two
        // neighbours share a blend mode.
        for (int i = 0; i < kEmitters; ++i) type.Add(emitterOf(i % 2 == 0));
        file.AddParticle(type.Build());
        file.WritePacked(folder.Root());

        bench::OpenWindow(window);
        // The globals point at members of this Scene, so it must not be moved, and only one can be
        // in use at a time.
        g_random = &random;
        g_game = &game;
        game.deltaTime = kFrame;
        data = std::make_unique<Data>();
        if (!data->Init()) std::abort();
        g_data = data.get();
        data->GetImage(0)->Load();
        effect.reset(new Particle());
        effect->Create(0, 0.0f, 0.0f);
        // Past the first lives, so births and deaths are in their rhythm.
        for (int i = 0; i < 200; ++i) effect->Update();
        // 200 updates of 0.02 s make 4 s, several lives of 1 s. The count has to be exact, since
        // the item rates in main are worked out from kParticles and the plain side holds just as
        // many.
        if (effect->LiveCount() != kParticles) std::abort();
        plain.resize(kParticles);
        // Starting ages are spread from 0 to 0.98 s, so the respawns don't all fall in one frame.
        // A particle whose life came out shorter than its age, say 0.6 against 0.9, respawns on
        // its first step.
        for (size_t i = 0; i < plain.size(); ++i) plain[i].Spawn(random, static_cast<float>(i % 50) * kFrame);
        bare = sdl::RecordQuads(*window.device, [this] { effect->Draw(); });
    }
    // The effect goes before the registry, and both while the globals are still set, in case their
    // destructors use them. The pointers are then cleared before the members behind them are
    // destroyed.
    ~Scene() {
        effect.reset();
        data.reset();
        g_data = nullptr;
        g_game = nullptr;
        g_random = nullptr;
        g_window = nullptr;
    }

    // The bare side of the update: a particle that moves, turns and ages at
    // fixed rates, without curves.
    struct Plain {
        // Angles are in degrees, spin in degrees per second, age and life in seconds.
        float x, y, vx, vy, angle, spin, age, life;
        void Spawn(Random& r, float startAge) {
            x = r.RangeFloat(-300.0f, 300.0f);
            y = r.RangeFloat(-200.0f, 200.0f);
            // Degrees to radians. A direction of 0 gives the velocity (0, -60) and 90 gives (60,
            // 0), so the speed is 60 whatever is drawn.
            const float a = r.RangeFloat(-180.0f, 180.0f) * 0.0174532924f;
            vx = std::sin(a) * 60.0f;
            vy = -std::cos(a) * 60.0f;
            angle = r.RangeFloat(-180.0f, 180.0f);
            spin = 90.0f;
            age = startAge;
            life = r.RangeFloat(0.5f, 1.5f);
        }
        void Step(Random& r, float dt) {
            age += dt;
            // The newcomer takes the dead one's slot, which keeps the count constant, and first
            // moves on the next step.
            if (age >= life) return Spawn(r, 0.0f);
            vy += 40.0f * dt;
            x += vx * dt;
            y += vy * dt;
            // Each step adds 90 * 0.02 = 1.8 degrees, so 359 becomes 360.8 and wraps to 0.8.
            angle = std::fmod(angle + spin * dt, 360.0f);
        }
    };
    void stepPlain() {
        for (Plain& p : plain) p.Step(random, kFrame);
        benchmark::DoNotOptimize(plain.data());
    }

    // Members are destroyed in reverse order, so the window outlives the recorded quads.
    bench::GameFolder folder{"particle-bench"};
    Window window;
    Random random{7};
    Game game;
    std::unique_ptr<Data> data;
    Script::Owned<Particle> effect;
    std::vector<Plain> plain;
    sdl::RecordedQuads bare;
};

}  // namespace

int main(int argc, char** argv) {
    bench::UseHeadlessSdl();
    Scene s;
    std::printf("the effect holds %d particles and draws %zu quads a frame\n", s.effect->LiveCount(), s.bare.Count());
    bench::Pairs pairs;
    pairs.Add(
        "particle update, 2000 particles",
        [&s](benchmark::State& state) {
            for (auto _ : state) s.effect->Update();
            state.SetItemsProcessed(state.iterations() * kParticles);
        },
        [&s](benchmark::State& state) {
            for (auto _ : state) s.stepPlain();
            state.SetItemsProcessed(state.iterations() * kParticles);
        },
        benchmark::kMicrosecond);
    pairs.AddSteps("particle drawing, 2000 quads", bench::FrameStep(s.window, [&s] { s.effect->Draw(); }),
                   bench::FrameStep(s.window, [&s] { sdl::DrawRecordedQuads(*s.window.device, s.bare); }),
                   benchmark::kMicrosecond);
    // Held for the exit code, because the frame comparison comes after the timings and has no say
    // in it.
    const int result = pairs.Run(argc, argv);
    // The updates above moved the effect on since the quads were recorded.
    s.bare = sdl::RecordQuads(*s.window.device, [&s] { s.effect->Draw(); });
    // No update may come between the recording and these two renders, or they would show different
    // moments of the effect.
    bench::ReportSameFrame("particle drawing", bench::FramePixels(s.window, [&s] { s.effect->Draw(); }),
                           bench::FramePixels(s.window, [&s] { sdl::DrawRecordedQuads(*s.window.device, s.bare); }));
    return result;
}
