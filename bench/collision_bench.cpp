// One level frame (update only) of N walking objects with the move and grid
// collision actions on shelves of a collision grid, N/10 of which also meet
// a group of all N, against a bare loop doing the same motion steps, grid
// tests and pair tests over plain arrays of structs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchRatio.h"
#include "BenchScene.h"
#include "core/Data.h"
#include "core/FileStream.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "script/Game.h"
#include "world/Level.h"
#include "world/Object.h"
#include "writer/CollisionActions.h"
#include "writer/DataFile.h"
#include "writer/Level.h"
#include "writer/MoveActions.h"
#include "writer/WorldViews.h"

namespace {

constexpr int32_t kCell = 32;
constexpr int32_t kCols = 400, kRows = 200;  // 12800 x 6400, centred on the origin
constexpr float kHalfW = kCols * kCell * 0.5f, kHalfH = kRows * kCell * 0.5f;
constexpr int32_t kBox = 8;        // 16 x 16 objects
constexpr int32_t kSpacing = 24;   // apart along a shelf: they never meet
constexpr int32_t kShelfEvery = 2;  // a floor every second row
constexpr int32_t kMargin = 16;    // columns kept clear at each end
constexpr int32_t kPerShelf = (kCols - 2 * kMargin) * kCell / kSpacing;
constexpr float kSpeed = 50.0f;    // 1 unit a frame at 0.02 s
constexpr int kFramesPerSweep = 100;
const int32_t kSizes[] = {100, 300, 1000, 3000};

int32_t shelfRow(int32_t shelf) { return 2 + shelf * kShelfEvery; }
// Object i's start: along its shelf, its bottom on the shelf's floor.
int32_t startX(int32_t i) { return -static_cast<int32_t>(kHalfW) + kMargin * kCell + (i % kPerShelf) * kSpacing + kBox; }
int32_t startY(int32_t i) { return shelfRow(i / kPerShelf) * kCell - static_cast<int32_t>(kHalfH) - kBox; }

// The data file: a walker type, an acting type that also meets group 0
// (both in it), one level per N.
struct Scene {
    Scene() {
        bench::UseHeadlessSdl();
        folder.Enter();
        writer::DataFile file;
        file.AddGroup("All");
        const int32_t solid = file.AddCollision(writer::world::CollisionTypeRecord(0, 0, 0, 0));
        const int32_t walker = file.AddObject(type("Walker", false).Build());
        const int32_t acting = file.AddObject(type("Actor", true).Build());
        file.SetLevelScript(writer::ScriptRecord().Build());
        auto grid = writer::world::CollisionGrid::Empty(kCols, kRows, kCell, kCell);
        for (int32_t shelf = 0; shelfRow(shelf) < kRows; ++shelf)
            for (int32_t c = 0; c < kCols; ++c) grid.Set(c, shelfRow(shelf), solid, 1);
        for (int32_t n : kSizes) {
            writer::LevelFile level;
            level.width = kCols * kCell;
            level.height = kRows * kCell;
            level.Add(writer::world::CollisionLayer(grid));
            writer::ObjectLayer objects;
            for (int32_t i = 0; i < n; ++i) {
                writer::ObjectRecord o;
                o.type = i % 10 == 0 ? acting : walker;
                o.id = i;
                o.x = startX(i);
                o.y = startY(i);
                objects.Add(o);
            }
            level.objectTableSize = n;
            level.Add(objects.Build());
            file.AddLevel("Bench" + std::to_string(n) + ".lvl", level.Build());
        }
        file.WritePacked(folder.Root());
        g_random = &random;
        g_game = &game;
        game.deltaTime = 0.02f;
        data = std::make_unique<Data>();
        if (!data->Init()) std::abort();
        g_data = data.get();
    }
    ~Scene() {
        data.reset();
        g_data = nullptr;
        g_game = nullptr;
        g_random = nullptr;
    }
    static writer::ObjectDataRecord type(const std::string& name, bool meets) {
        writer::ObjectDataRecord t;
        t.w = t.h = 2 * kBox;
        t.boxL = t.boxR = t.boxU = t.boxD = kBox;
        t.typeName = name;
        t.groups = {0};
        if (meets) t.collideGroups = {0};
        writer::Group init("onInit");
        init.Add(writer::move::UpdateMove()).Add(writer::collision::UpdateCollideWorld(writer::collision::kEventsNone));
        if (meets) init.Add(writer::collision::UpdateCollideObject());
        t.script = writer::ScriptRecord{init};
        return t;
    }

    bench::GameFolder folder{"collision-bench"};
    Random random{7};
    Game game;
    std::unique_ptr<Data> data;
};

Scene& scene() {
    static Scene s;
    return s;
}

// Every object walks at kSpeed and touches what it meets; the sweep turns
// them round, outside the time, before they reach a shelf's end.
void turnRound(Level& level, int32_t n, int32_t dir) {
    for (int32_t i = 0; i < n; ++i) {
        Object* o = level.GetObject(i);
        o->deceleration = 0.0f;
        o->collisionKind = kCollideTouch;
        o->SetMotionX(dir, kSpeed);
    }
}

void Engine(benchmark::State& state, int32_t n) {
    scene();
    Script::Owned<Level> level(new Level(("Bench" + std::to_string(n) + ".lvl").c_str()));
    // Land everything first.
    for (int i = 0; i < 5; ++i) level->Update();
    int32_t dir = 1;
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % kFramesPerSweep == 0) {
            turnRound(*level, n, dir);
            dir = -dir;
        }
        level->Update();
    }
    if (level->GetObject(0)->contactD != 1) state.SkipWithError("objects are not on their shelves");
    level.reset();
}

// The same work over arrays: the motion steps, the four corner cells of the
// grid test with a landing on the floor, and the strict overlap of every
// acting body with every body.
struct Body {
    float x, y;
    float boundsL, boundsR, boundsU, boundsD;
    float prevL, prevR, prevU, prevD;
    float velocityX, velocityY, deceleration, gravity;
    float frameDX, frameDY;
    int32_t dirX, dirY;
    int32_t kind;
    uint8_t contactD, contactDW, movedX, movedY, active, dead;
};

struct BareWorld {
    explicit BareWorld(int32_t n) : cells(static_cast<size_t>(kCols) * kRows, 0) {
        for (int32_t shelf = 0; shelfRow(shelf) < kRows; ++shelf)
            for (int32_t c = 0; c < kCols; ++c) cells[static_cast<size_t>(shelfRow(shelf)) * kCols + c] = 1;
        for (int32_t i = 0; i < n; ++i) {
            Body b{};
            b.x = static_cast<float>(startX(i));
            b.y = static_cast<float>(startY(i));
            b.boundsL = b.prevL = b.x - kBox;
            b.boundsR = b.prevR = b.x + kBox;
            b.boundsU = b.prevU = b.y - kBox;
            b.boundsD = b.prevD = b.y + kBox;
            b.dirX = 1;
            b.dirY = 1;
            b.gravity = 2700.0f;
            b.kind = 1;
            b.contactD = b.contactDW = 1;
            b.active = 1;
            bodies.push_back(b);
            if (i % 10 == 0) acting.push_back(i);
        }
    }
    bool cell(int32_t col, int32_t row) const {
        const int64_t index = static_cast<int64_t>(row) * kCols + col;
        return index >= 0 && index < static_cast<int64_t>(cells.size()) && cells[static_cast<size_t>(index)];
    }
    void frame(float dt) {
        const float cap = 49.0f;
        for (Body& b : bodies) {
            b.movedX = b.movedY = 0;
            if (b.frameDX != 0.0f) {
                b.frameDX = 0.0f;
                b.prevL = b.boundsL;
                b.prevR = b.boundsR;
            }
            if (b.frameDY != 0.0f) {
                b.frameDY = 0.0f;
                b.prevU = b.boundsU;
                b.prevD = b.boundsD;
            }
            // Horizontal step.
            if (b.velocityX != 0.0f) {
                const float d = b.deceleration * dt;
                float step = (b.velocityX - d) * dt;
                if (step < 0.0f) {
                    step = 0.0f;
                    b.velocityX = 0.0f;
                } else if (step >= cap) {
                    b.velocityX -= (cap / step) * d;
                    step = cap;
                } else {
                    b.velocityX -= d;
                }
                const float move = static_cast<float>(b.dirX) * step;
                if (move != 0.0f) {
                    b.x += move;
                    b.boundsL += move;
                    b.boundsR += move;
                    b.movedX = 1;
                    b.frameDX += move;
                }
            }
            // Vertical step: on the ground nothing falls.
            if (!(b.contactD && b.dirY == 1)) {
                const float dv = b.gravity * dt;
                const float step = (b.velocityY + dv) * dt;
                b.velocityY += dv;
                b.y += step;
                b.boundsU += step;
                b.boundsD += step;
                b.frameDY += step;
            }
            // Grid test: the resting test's four corners and the landing.
            const int32_t colL = static_cast<int32_t>((std::floor(b.boundsL) + kHalfW) / kCell);
            const int32_t colR = static_cast<int32_t>((std::ceil(b.boundsR) + kHalfW - 1.0f) / kCell);
            const int32_t rowU = static_cast<int32_t>((std::ceil(b.boundsU) + kHalfH + 1.0f) / kCell);
            const int32_t rowD = static_cast<int32_t>((std::floor(b.boundsD) + kHalfH) / kCell);
            b.contactD = 0;
            if (cell(colR, rowU) || cell(colL, rowU) || cell(colR, rowD) || cell(colL, rowD)) {
                const float top = static_cast<float>(rowD * kCell) - kHalfH;
                if (b.prevD <= b.boundsD && top - kBox != b.y) {
                    b.y = top - kBox;
                    b.boundsU = b.y - kBox;
                    b.boundsD = b.y + kBox;
                }
                b.contactD = b.contactDW = 1;
                b.velocityY = 0.0f;
                const int32_t rowAbove = static_cast<int32_t>(std::floor((kHalfH + b.boundsD - 0.1f) / kCell));
                benchmark::DoNotOptimize(cell(colR, rowAbove) || cell(colL, rowAbove));
            }
        }
        for (int32_t a : acting) {
            const Body& me = bodies[static_cast<size_t>(a)];
            for (const Body& o : bodies) {
                if (&o == &me || o.kind != 1) continue;
                if (o.dead || !o.active) continue;
                if (me.boundsR > o.boundsL && me.boundsL < o.boundsR && me.boundsD > o.boundsU &&
                    me.boundsU < o.boundsD)
                    ++touches;
            }
        }
    }
    void turnRound(int32_t dir) {
        for (Body& b : bodies) {
            b.dirX = dir;
            b.velocityX = kSpeed;
        }
    }

    std::vector<uint8_t> cells;
    std::vector<Body> bodies;
    std::vector<int32_t> acting;
    int64_t touches = 0;
};

void Bare(benchmark::State& state, int32_t n) {
    BareWorld world(n);
    int32_t dir = 1;
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % kFramesPerSweep == 0) {
            world.turnRound(dir);
            dir = -dir;
        }
        world.frame(0.02f);
    }
    benchmark::DoNotOptimize(world.touches);
}

}  // namespace

int main(int argc, char** argv) {
    bench::Pairs pairs;
    for (int32_t n : kSizes)
        pairs.Add(
            "level frame N = " + std::to_string(n), [n](benchmark::State& s) { Engine(s, n); },
            [n](benchmark::State& s) { Bare(s, n); }, benchmark::kMicrosecond);
    const int result = pairs.Run(argc, argv);
    // The cost an object and how each size grows on the one before, beside
    // the growth of the pairs tested (N / 10 acting objects times N).
    for (size_t i = 0; i < std::size(kSizes); ++i) {
        const auto [engine, bare] = pairs.Medians(i);
        if (engine <= 0 || bare <= 0) continue;
        const double n = kSizes[i];
        std::printf("N = %d: engine %.4g us a frame, %.4g us an object; bare %.4g us, %.4g us", kSizes[i], engine,
                    engine / n, bare, bare / n);
        const auto [engineBefore, bareBefore] = i > 0 ? pairs.Medians(i - 1) : std::pair<double, double>{0, 0};
        if (engineBefore > 0 && bareBefore > 0) {
            const double pairsGrowth = (n * n) / (static_cast<double>(kSizes[i - 1]) * kSizes[i - 1]);
            std::printf("; growth from N = %d: engine x%.2f, bare x%.2f, pairs x%.2f", kSizes[i - 1],
                        engine / engineBefore, bare / bareBefore, pairsGrowth);
        }
        std::printf("\n");
    }
    return result;
}
