// One whole frame of the sample level scaled up: its pictures, tiles,
// parallax and looks on a grid of its size with seven floors of six rooms,
// holding 500 objects (50 acting colliders that walk, meet the grid and meet
// every object, 300 patrolling guards, 150 idle gems and portals) and ten
// looping effects of 2,000 live particles, the camera following a collider.
//
// The update is measured against a bare loop doing the same motion steps,
// grid tests, pair tests, patrol turns, state and view timers and particle
// arithmetic (spawn, integrate, curves) over plain arrays of structs; the
// drawing on the software renderer against the very quads the level drew,
// handed straight to SDL.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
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
#include "world/Layer.h"
#include "world/LayerItem.h"
#include "world/Level.h"
#include "world/Object.h"
#include "world/Particle.h"
#include "writer/Bmp.h"
#include "writer/CameraActions.h"
#include "writer/CollisionActions.h"
#include "writer/DataFile.h"
#include "writer/Image.h"
#include "writer/Level.h"
#include "writer/MoveActions.h"
#include "writer/ParticleActions.h"
#include "writer/PatrolActions.h"
#include "writer/PropertyActions.h"
#include "writer/SampleArt.h"
#include "writer/SampleGame.h"
#include "writer/SampleLevelArt.h"
#include "writer/VarActions.h"
#include "writer/WorldViews.h"

namespace {

namespace art = writer::art;
namespace look = writer::sample::levelart;
namespace wv = writer::world;

// Length of one update in seconds. The level reads it from game.deltaTime and the twin takes it as
// an argument, so both move by equal steps: a collider covers 80 * 0.02 = 1.6 pixels a frame.
constexpr float kFrame = 0.02f;

// The sample level's grid, 100 x 30 cells of 32, scaled up to a floor every
// fourth row, with stone pillars one cell high cutting each floor into six
// rooms.
constexpr int32_t kCell = writer::sample::level::kCell;
constexpr int32_t kCols = writer::sample::level::kCols, kRows = writer::sample::level::kRows;
// Positions are measured from the middle of the level, so a cell's place is its offset less these
// halves: 100 columns of 32 give x from -1600 to 1600 and 30 rows give y from -480 to 480, growing
// downwards.
constexpr float kHalfW = kCols * kCell * 0.5f, kHalfH = kRows * kCell * 0.5f;
constexpr int32_t kShelves = 7, kRooms = 6;
constexpr int32_t kRoomCols = 16;
constexpr int32_t kObjects = 500;
constexpr float kColliderSpeed = 80.0f, kPatrolSpeed = 60.0f;
// With i % 50 == 7 picking ten portals among 500 objects, 10 * 2 * 100 gives the 2,000 particles.
constexpr int32_t kPerEmitter = 100;  // two emitters an effect
constexpr int32_t kViewW = 1024, kViewH = 768;  // the window

// Gives rows 3, 7, 11 and so on to 27. The last floor leaves rows 28 and 29 to be filled with
// earth; an eighth floor would fall on row 31, outside the 30 rows.
int32_t floorRow(int32_t shelf) { return 3 + 4 * shelf; }
float cellLeft(int32_t col) { return static_cast<float>(col * kCell) - kHalfW; }
float cellTop(int32_t row) { return static_cast<float>(row * kCell) - kHalfH; }
// Column 0 and every 16th after it, so a room has 15 open cells, 480 pixels. The test for the last
// column closes the right edge, which 16 does not divide.
bool isPillar(int32_t col) { return col % kRoomCols == 0 || col == kCols - 1; }

// Colliders wear the sample's hero, patrollers are its guards, idle objects
// its gems, and its portals hold the looping effects.
enum Role { kCollider, kPatroller, kIdle, kEmitter };
// Each ten objects hold one collider, six guards and three others, which gives 50, 300 and 150. Of
// the numbers ending in 7, every fifth one (7, 57, 107...) is a portal.
Role roleOf(int32_t i) {
    if (i % 10 == 0) return kCollider;
    if (i % 10 <= 6) return kPatroller;
    return i % 50 == 7 ? kEmitter : kIdle;
}
// The sample's sizes and boxes of those types.
struct Shape {
    int32_t w, h, boxL, boxR, boxU, boxD;
};
// Indexed by Role, so the rows must stay in the order of the enum. The box values are distances
// from the object's position to each side: a collider is 20 wide and 22 + 24 = 46 high.
constexpr Shape kShapes[] = {{32, 48, 10, 10, 22, 24}, {40, 40, 14, 14, 18, 20}, {24, 24, 10, 10, 10, 10},
                             {64, 96, 24, 24, 48, 48}};
const Shape& shapeOf(Role role) { return kShapes[role]; }

// Object i's floor and place: rooms are filled round robin.
int32_t shelfOf(int32_t i) { return (i % (kShelves * kRooms)) / kRooms; }
float startX(int32_t i) {
    // A round of 42 objects puts one in each room, and every further round stands 36 pixels to the
    // right. Object 499 has slot 11 and starts 20 + 396 = 416 pixels into a room of 480; many more
    // objects would start inside the pillar.
    const int32_t room = i % kRooms, slot = i / (kShelves * kRooms);
    return cellLeft(room * kRoomCols + 1) + 20.0f + static_cast<float>(slot * 36);
}
// Walkers and portals stand on their floor; gems float above it.
float startY(int32_t i) {
    const float floorTop = cellTop(floorRow(shelfOf(i)));
    const Role role = roleOf(i);
    return role == kIdle ? floorTop - 64.0f : floorTop - static_cast<float>(shapeOf(role).boxD);
}
// Asked for colliders, whose numbers are multiples of ten, so dividing by ten makes successive
// ones alternate: 0 starts left, 10 right, 20 left.
int32_t startDir(int32_t i) { return (i / 10) % 2 ? 1 : -1; }

// The effect of a portal, drawn like the sample's: soft sparks, added, that
// rise, turn and shrink, and bubbles that drift and fade, blended.
writer::ParticleEmitterRecord glow() {
    using writer::CurveRecord;
    writer::ParticleEmitterRecord e;
    e.frame = look::kSpark;
    // A burst emitter is topped up to its target count at every update, which holds the load
    // steady instead of letting it swing with a spawn rate.
    e.burst = 1;
    e.additive = 1;
    e.uniformSize = 1;
    e.shape = 3;
    e.areaWidth = 40;
    e.areaHeight = 80;
    e.rotationMode = 1;
    e.curves[0] = CurveRecord::Constant(1.2f);  // life
    e.curves[1] = CurveRecord::Constant(0.36f);
    e.curves[2] = CurveRecord::Constant(kPerEmitter);
    e.curves[4] = CurveRecord::Constant(10.0f);  // size
    e.curves[5] = CurveRecord::Constant(3.0f);
    e.curves[6] = CurveRecord{{0.0f, 1.0f}, {1.0f, 0.3f}};
    e.curves[13] = CurveRecord::Constant(90.0f);  // spin
    e.curves[19] = CurveRecord::Constant(-30.0f);  // rises
    e.curves[25] = CurveRecord::Constant(30.0f);  // start speed
    e.curves[26] = CurveRecord::Constant(12.0f);
    e.curves[27] = CurveRecord::Constant(0.0f);  // upwards
    e.curves[29] = CurveRecord::Constant(15.0f);
    e.curves[31] = CurveRecord::Constant(170.0f / 255.0f);
    e.curves[32] = CurveRecord::Constant(220.0f / 255.0f);
    // Reaches zero at the end of life, so a spark has faded out by the time it is removed.
    e.curves[34] = CurveRecord{{0.0f, 1.0f}, {0.7f, 0.8f}, {1.0f, 0.0f}};
    return e;
}

// Shape 1 scatters the start along x only, so bubbles begin on one line at the portal's height,
// where the sparks of shape 3 also spread over areaHeight. They grow from half to twice their
// first size while fading.
writer::ParticleEmitterRecord bubbles() {
    using writer::CurveRecord;
    writer::ParticleEmitterRecord e;
    e.frame = look::kRing;
    e.burst = 1;
    e.uniformSize = 1;
    e.shape = 1;
    e.areaWidth = 64;
    e.rotationMode = 1;
    e.curves[0] = CurveRecord::Constant(1.6f);
    e.curves[1] = CurveRecord::Constant(0.5f);
    e.curves[2] = CurveRecord::Constant(kPerEmitter);
    e.curves[4] = CurveRecord::Constant(9.0f);
    e.curves[5] = CurveRecord::Constant(2.7f);
    e.curves[6] = CurveRecord{{0.0f, 0.5f}, {1.0f, 2.0f}};
    e.curves[13] = CurveRecord::Constant(40.0f);
    e.curves[16] = CurveRecord::Constant(8.0f);  // drifts right
    e.curves[25] = CurveRecord::Constant(28.0f);
    e.curves[27] = CurveRecord::Constant(0.0f);
    e.curves[29] = CurveRecord::Constant(8.0f);
    e.curves[31] = CurveRecord::Constant(200.0f / 255.0f);
    e.curves[32] = CurveRecord::Constant(240.0f / 255.0f);
    e.curves[33] = CurveRecord::Constant(230.0f / 255.0f);
    e.curves[34] = CurveRecord{{0.0f, 0.8f}, {1.0f, 0.0f}};
    return e;
}

// ---------------------------------------------------------------- content

bool writeImage(const std::string& path, const art::Canvas& c, int32_t uvCount, const std::vector<writer::Frame>& frames) {
    // The frame table is written only if the picture was, and its path is derived from the
    // picture's, so the two stay a pair.
    return writer::WriteFile(path, writer::Bmp(c.width(), c.height(), c.pixels(), true).data) &&
           writer::WriteFile(writer::FramePath(path), writer::FrameFile(uvCount, frames).data);
}

writer::ObjectDataRecord objectType(const std::string& name, Role role, const std::vector<wv::ViewRecord>& views,
                                    const writer::ScriptRecord& script) {
    const Shape& shape = shapeOf(role);
    writer::ObjectDataRecord t;
    t.w = shape.w;
    t.h = shape.h;
    t.boxL = shape.boxL;
    t.boxR = shape.boxR;
    t.boxU = shape.boxU;
    t.boxD = shape.boxD;
    t.typeName = name;
    // Index of the single group added to the data file. The walker's collideGroups names the same
    // one, which makes objects of all four types candidates for its object test.
    t.groups = {0};
    t.views = wv::ViewList(views);
    t.script = script;
    return t;
}

// Image 0 is the sheet, the first one added; the sky and reeds views name images 1 to 3
// themselves.
wv::ViewRecord still(const std::string& name, int32_t frame) { return wv::StaticView(name, 0, frame); }
// Two neighbouring frames of the sheet. The twin repeats these times in seconds, so 140, 220 and
// 450 ms here must match 0.14, 0.22 and 0.45 there.
wv::ViewRecord loop(const std::string& name, int32_t first, int32_t ms) {
    return wv::AnimatedView(name, 0, {first, first + 1}, ms);
}

// Goes through an integer because to_string of a float would write "80.000000"; a fraction in the
// speed would be cut off.
std::string number(float v) { return std::to_string(static_cast<int32_t>(v)); }

// Writes the game folder's data file and the level "Bench.lvl": the sample
// level's pictures, tiles and looks.
void writeContent(const std::string& root) {
    namespace col = writer::collision;
    namespace mv = writer::move;
    namespace pr = writer::property;
    // Adding a record returns the index by which later records name it, so tiles, collision types,
    // the effect and the object types must be added before whatever uses them, and the file is
    // written last.
    writer::DataFile file;
    file.AddGroup("All");
    std::vector<writer::Frame> frames;
    const art::Canvas sheet = look::MakeSheet(frames);
    writeImage(root + "/Content/Sheet.bmp", sheet, look::kFrameCount, frames);
    const std::vector<writer::Frame> whole = {{0, 0, kViewW, 0, kViewH}};
    writeImage(root + "/Content/Sky.bmp", look::MakeSky(true), 1, whole);
    writeImage(root + "/Content/SkyEast.bmp", look::MakeSky(false), 1, whole);
    writeImage(root + "/Content/Reeds.bmp", look::MakeReeds(), 1, whole);
    // The order sets the image indices that the views refer to: sheet 0, sky 1, east sky 2, reeds
    // 3.
    for (const char* image : {"Content/Sheet.bmp", "Content/Sky.bmp", "Content/SkyEast.bmp", "Content/Reeds.bmp"})
        file.AddImage(writer::ImageRecord(image));

    const int32_t grass = file.AddTile(wv::TileTypeRecord({still("Grass", look::kGrassTile)}));
    const int32_t earth = file.AddTile(wv::TileTypeRecord({still("Earth", look::kEarthTile)}));
    const int32_t stone = file.AddTile(wv::TileTypeRecord({still("Stone", look::kStoneTile)}));
    const int32_t skyTile = file.AddTile(wv::TileTypeRecord({wv::StaticView("Sky", 1, 0)}));
    const int32_t skyEastTile = file.AddTile(wv::TileTypeRecord({wv::StaticView("SkyEast", 2, 0)}));
    const int32_t reedsTile = file.AddTile(wv::TileTypeRecord({wv::StaticView("Reeds", 3, 0)}));
    const int32_t solid = file.AddCollision(wv::CollisionTypeRecord(0, look::kEarthTile, 0, 0));

    // Colliders walk with no loss of speed, turn at the walls they meet and
    // show their state's view.
    auto turnTo = [](int32_t dir) {
        // Used both in the wall events and in each collider's own start group, so a walker starts
        // and turns by the same two settings. The twin does the same in hitLeft and hitRight.
        const std::string d = std::to_string(dir);
        return std::vector<writer::Bytes>{pr::Set("t", 14, {d, number(kColliderSpeed)}), pr::Set("t", 16, {d})};
    };
    writer::Group colliderInit("onInit");
    colliderInit.Add(pr::Set("t", 4, {"0"})).Add(pr::SetCollision("t", kCollideTouch));
    // Move, world test, object test, then character state: BareLevel::frame runs its steps for a
    // collider in this order, and a change here has to be made there too, or the two sides no
    // longer do the same work.
    colliderInit.Add(mv::UpdateMove()).Add(col::UpdateCollideWorld(col::kEventsSide)).Add(col::UpdateCollideObject());
    colliderInit.Add(mv::UpdateCharacter());
    // A hit on the left side sends the walker right, and the other way round.
    writer::Group turnRight("onCollisionWorldL"), turnLeft("onCollisionWorldR");
    for (const auto& b : turnTo(1)) turnRight.Add(b);
    for (const auto& b : turnTo(-1)) turnLeft.Add(b);
    writer::ObjectDataRecord collider = objectType(
        "Walker", kCollider,
        {still("Stand", look::kHeroStand), loop("Move", look::kHeroWalk, 140), still("JumpUp", look::kHeroJump),
         still("JumpDown", look::kHeroFall)},
        writer::ScriptRecord{colliderInit, turnRight, turnLeft});
    collider.collideGroups = {0};
    const int32_t colliderType = file.AddObject(collider.Build());

    // The sample's guard walk: its speed, its patrol turning at ledges.
    writer::Group guardInit("onInit", {writer::var::AddVar("%patrol", "n")});
    writer::Group guardCreate("onCreate");
    guardCreate.Add(pr::Set("t", 7, {number(kPatrolSpeed), "0"})).Add(pr::SetCollision("t", kCollideTouch));
    // The patrol decides the movement before the world test and the character state follow, as
    // patrol, collideWorld and updateCharacter do in the twin.
    guardCreate.Add(writer::patrol::Patrol("%patrol", "", true, false, false)).Add(mv::UpdateBehaviour());
    guardCreate.Add(col::UpdateCollideWorld(col::kEventsNone)).Add(mv::UpdateCharacter());
    const int32_t guardType = file.AddObject(
        objectType("Guard", kPatroller,
                   {still("Stand", look::kGuardWalk), loop("Move", look::kGuardWalk, 220),
                    loop("Chase", look::kGuardChase, 110)},
                   writer::ScriptRecord{guardInit, guardCreate})
            .Build());
    const int32_t gemType = file.AddObject(objectType("Gem", kIdle, {loop("Gem", look::kGem, 450)},
                                                      writer::ScriptRecord{writer::Group(
                                                          "onCreate", {pr::SetCollision("t", kCollideTouch)})})
                                               .Build());
    writer::ParticleDataRecord effect;
    effect.loop = 1;
    effect.Add(glow()).Add(bubbles());
    const int32_t effectType = file.AddParticle(effect.Build());
    const int32_t portalType = file.AddObject(
        objectType("Portal", kEmitter, {still("Portal", look::kPortal)},
                   writer::ScriptRecord{writer::Group(
                       "onCreate", {writer::particle::ShowParticle("t", effectType, writer::particle::kOver, 0, 0,
                                                                   false, "none")})})
            .Build());
    file.SetLevelScript(writer::ScriptRecord().Build());

    writer::LevelFile level;
    level.width = kCols * kCell;
    level.height = kRows * kCell;
    // The sample's parallax: the sky spanning the level, the reeds nearer.
    wv::TileGrid sky = wv::TileGrid::Filled(2, 1, skyTile, kViewW, kViewH);
    sky.name = "Sky";
    sky.Set(1, 0, skyEastTile);
    level.Add(wv::BackgroundLayer(sky, {}));
    wv::TileGrid reeds = wv::TileGrid::Filled(1, 1, reedsTile, kViewW, kViewH);
    reeds.name = "Reeds";
    wv::BackgroundPart scroll;
    scroll.autoScrollX = true;
    scroll.parallaxX = 1.6f;
    level.Add(wv::BackgroundLayer(reeds, scroll));
    // Cells start at -1, no tile, and only floors, pillars and the earth below are filled in. The
    // collision grid gets an entry wherever a tile is set, and BareLevel builds its cells by the
    // same loops.
    wv::TileGrid tiles = wv::TileGrid::Filled(kCols, kRows, -1);
    auto grid = wv::CollisionGrid::Empty(kCols, kRows, kCell, kCell);
    for (int32_t s = 0; s < kShelves; ++s)
        for (int32_t c = 0; c < kCols; ++c) {
            tiles.Set(c, floorRow(s), grass);
            grid.Set(c, floorRow(s), solid, 1);
            if (isPillar(c)) {
                tiles.Set(c, floorRow(s) - 1, stone);
                grid.Set(c, floorRow(s) - 1, solid, 1);
            }
        }
    for (int32_t r = floorRow(kShelves - 1) + 1; r < kRows; ++r)
        for (int32_t c = 0; c < kCols; ++c) {
            tiles.Set(c, r, earth);
            grid.Set(c, r, solid, 1);
        }
    level.Add(wv::TileLayer(tiles)).Add(wv::CollisionLayer(grid));
    writer::ObjectLayer objects;
    for (int32_t i = 0; i < kObjects; ++i) {
        writer::ObjectRecord o;
        const Role role = roleOf(i);
        o.type = role == kCollider ? colliderType : role == kPatroller ? guardType : role == kIdle ? gemType : portalType;
        // The id equals the loop index, which is also the index into the twin's bodies; the camera
        // target and CompareTwins rely on that.
        o.id = i;
        o.x = static_cast<int32_t>(startX(i));
        o.y = static_cast<int32_t>(startY(i));
        if (role == kCollider) {
            // Appended to the type's own onInit, so the shared updates stay and the object adds
            // just its starting direction and speed.
            writer::Group start("onInit", writer::kMergeAppend);
            for (const auto& b : turnTo(startDir(i))) start.Add(b);
            o.groups = writer::ScriptRecord{start};
        }
        objects.Add(o);
    }
    level.objectTableSize = kObjects;
    level.Add(objects.Build());
    // Object 0 is a collider, since 0 % 10 == 0, so the view keeps moving. The twin follows
    // bodies[0].
    level.script = writer::ScriptRecord{writer::Group("onInit", {writer::camera::Target("0")})};
    file.AddLevel("Bench.lvl", level.Build());
    file.WritePacked(root);
}

// ---------------------------------------------------------------- bare twin

// A keyframe curve in a fixed array, evaluated as the level evaluates its
// curves.
struct PlainCurve {
    int32_t count = 0;
    float times[4] = {}, values[4] = {};
    // No keys give 0, a single key its value, and a time past the last key the last value.
    // Otherwise it blends within the span holding t: with keys (0, 1), (0.7, 0.8), (1, 0), t =
    // 0.85 gives 0.8 - 0.8 * 0.15 / 0.3 = 0.4. Two keys at the same time would divide by zero,
    // hence the early return.
    float Evaluate(float t) const {
        if (count < 1) return 0.0f;
        for (int32_t i = 1; i < count; ++i) {
            if (t <= times[i]) {
                const float t0 = times[i - 1], t1 = times[i];
                if (t1 == t0) return values[i];
                return values[i - 1] + (values[i] - values[i - 1]) * (t - t0) / (t1 - t0);
            }
        }
        return values[count - 1];
    }
};

struct PlainParticle {
    float x, y, life, baseWidth, width, baseHeight, height, baseSpeedScale, baseSpin, baseAccelX, baseAccelY,
        baseJitter, velocityX, velocityY, angle, r, g, b, a, age;
};

struct PlainEmitter {
    // Most properties take a run of curves: a base, its random spread, then a factor over the
    // particle's life, as 4, 5, 6 for width or 13, 14, 15 for spin. Base and spread are read at
    // the effect's time, the factor at the particle's age over its life.
    PlainCurve curves[writer::kEmitterCurveCount];
    int32_t shape = 0, rotationMode = 0;
    float areaWidth = 0, areaHeight = 0, rotation = 0;
    bool uniformSize = false, burst = false, local = false;
    float spawnAccumulator = 0.0f;
    std::vector<PlainParticle> items;

    explicit PlainEmitter(const writer::ParticleEmitterRecord& e)
        : shape(e.shape), rotationMode(e.rotationMode), areaWidth(static_cast<float>(e.areaWidth)),
          areaHeight(static_cast<float>(e.areaHeight)), rotation(e.rotation), uniformSize(e.uniformSize != 0),
          burst(e.burst != 0), local(e.local != 0) {
        for (int32_t c = 0; c < writer::kEmitterCurveCount; ++c) {
            const auto& keys = e.curves[static_cast<size_t>(c)].keys;
            // The fixed arrays hold four keys, and further ones are dropped. The longest curve set
            // by glow and bubbles has three.
            curves[c].count = static_cast<int32_t>(std::min<size_t>(keys.size(), 4));
            for (int32_t k = 0; k < curves[c].count; ++k) {
                curves[c].times[k] = keys[static_cast<size_t>(k)].first;
                curves[c].values[k] = keys[static_cast<size_t>(k)].second;
            }
        }
    }
    float at(int32_t c, float t) const { return curves[c].Evaluate(t); }
    // Draws evenly from base - spread to base + spread. Each call is meant to take its value from
    // the shared random stream, so the order of the picks in spawn decides which particles a given
    // seed produces.
    float pick(Random& random, int32_t c, float t) const {
        const float spread = at(c + 1, t);
        return at(c, t) + random.RangeFloat(-spread, spread);
    }
    void spawn(Random& random, float t, float px, float py) {
        PlainParticle p{};
        p.x = px;
        p.y = py;
        if (shape == 1 || shape == 3) p.x += random.RangeFloat(-areaWidth / 2, areaWidth / 2);
        if (shape == 2 || shape == 3) p.y += random.RangeFloat(-areaHeight / 2, areaHeight / 2);
        p.life = pick(random, 0, t);
        p.baseWidth = pick(random, 4, t);
        // A uniform particle reuses the width and makes no draw for the height, so it also takes
        // fewer numbers from the stream.
        p.baseHeight = uniformSize ? p.baseWidth : pick(random, 7, t);
        p.baseSpeedScale = pick(random, 10, t);
        p.baseSpin = pick(random, 13, t);
        p.baseAccelX = pick(random, 16, t);
        p.baseAccelY = pick(random, 19, t);
        p.baseJitter = pick(random, 22, t);
        const float speed = pick(random, 25, t), direction = pick(random, 27, t), cone = pick(random, 29, t);
        const float angle = std::fmod(random.RangeFloat(direction - cone, direction + cone), 360.0f) * 0.0174532924f;
        p.velocityX = std::sin(angle) * speed;
        // Zero degrees points up because y grows downwards: sin 0 gives no sideways speed and -cos
        // 0 a negative y. The angle lies within the cone on either side of the direction.
        p.velocityY = -std::cos(angle) * speed;
        if (rotationMode == 0) p.angle = rotation;
        else if (rotationMode == 1) p.angle = random.RangeFloat(-180.0f, 180.0f);
        // A step of no time moves nothing but fills in size and colour for age 0, so a new
        // particle can be drawn before its first real step.
        step(random, p, 0.0f);
        items.push_back(p);
    }
    // Ages the particle, derives its look from the fraction of life spent, then adds acceleration
    // to the velocity before using that velocity for the move. Returns false once its life is
    // over, which tells update to drop it.
    bool step(Random& random, PlainParticle& p, float dt) const {
        p.age += dt;
        // A life of zero or less counts as fully spent, which avoids the division.
        const float f = p.life > 0.0f ? p.age / p.life : 1.0f;
        p.width = at(6, f) * p.baseWidth;
        p.height = uniformSize ? p.width : at(9, f) * p.baseHeight;
        const float speedScale = at(12, f) * p.baseSpeedScale;
        const float spin = at(15, f) * p.baseSpin;
        const float accelX = at(18, f) * p.baseAccelX, accelY = at(21, f) * p.baseAccelY;
        const float jitter = at(24, f) * p.baseJitter * 0.5f;
        p.r = at(31, f);
        p.g = at(32, f);
        p.b = at(33, f);
        p.a = at(34, f);
        // Below this threshold the two draws are skipped, so emitters without jitter leave the
        // random stream alone here.
        if (std::fabs(jitter) >= 0.001f) {
            p.velocityX += random.RangeFloat(-jitter, jitter) * dt;
            p.velocityY += random.RangeFloat(-jitter, jitter) * dt;
        }
        p.velocityX += accelX * dt;
        p.velocityY += accelY * dt;
        p.x += p.velocityX * speedScale * dt;
        p.y += p.velocityY * speedScale * dt;
        if (std::fabs(spin) >= 0.001f) p.angle = std::fmod(p.angle + spin * dt, 360.0f);
        return p.age < p.life;
    }
    // Steps the old particles first and then spawns, so the places freed in a frame are filled in
    // the same frame. Survivors are moved down over the dead ones and keep their order.
    void update(Random& random, float t, float x, float y, float dt) {
        size_t kept = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            if (!step(random, items[i], dt)) continue;
            if (kept != i) items[kept] = items[i];
            ++kept;
        }
        items.resize(kept);
        const int32_t live = static_cast<int32_t>(items.size());
        const int32_t spread = static_cast<int32_t>(at(3, t));
        const int32_t target = static_cast<int32_t>(at(2, t)) + random.Range(-spread, spread);
        // For a burst this is the number missing: 100 wanted with 97 left alive gives 3. With more
        // alive than wanted it is negative and the spawn loop does not run.
        int32_t n = target - live;
        if (!burst) {
            // Otherwise the target is a rate per second and unspent time is saved. At 50 a second
            // with 0.05 s saved, floor(2.5) = 2 particles appear and use up 2 / 50 = 0.04 s; the
            // rest carries over to later frames.
            n = static_cast<int32_t>(std::floor(static_cast<float>(target) * spawnAccumulator));
            spawnAccumulator += dt;
            if (n > 0) spawnAccumulator = std::max(0.0f, spawnAccumulator - static_cast<float>(n) / static_cast<float>(target));
        }
        // The engine's own limit per emitter, kept here so that the twin never holds more than the
        // level may.
        n = std::min(n, ParticleEmitter::kMaxParticles - live);
        for (int32_t i = 0; i < n; ++i) spawn(random, t, local ? 0.0f : x, local ? 0.0f : y);
    }
};

struct PlainEffect {
    float x, y, time = 0.0f;
    std::vector<PlainEmitter> emitters;
};

struct Cell {
    uint8_t present = 0;
    int32_t value = 0;
};

// An object as plain data: the fields the level's motion, tests and view
// timer read and write.
struct Body {
    Role role;
    float x, y;
    float boundsL, boundsR, boundsU, boundsD;
    // Bounds as they were before the latest movement on each axis; land compares prevD with
    // boundsD to tell a fall from a rise.
    float prevL, prevR, prevU, prevD;
    float viewL, viewR, viewU, viewD;
    float boxL, boxR, boxU, boxD;
    float velocityX = 0, velocityY = 0, speedX = 0, deceleration = 1000.0f, gravity = 2700.0f;
    // Sums of this frame's moves, corrections included. They choose the resting or the falling
    // test, feed nextState, and tell the next frame whether the previous bounds need refreshing.
    float frameDX = 0, frameDY = 0;
    int32_t dirX = -1, dirY = 1;
    uint8_t movedX = 0, movedY = 0, flipX = 0;
    // Contacts found by the last world test. Movement runs before that test, so it acts on the
    // contacts of the frame before. contactDW marks a body that landed on the grid and lets
    // collideWorld use the shorter resting test.
    uint8_t contactL = 0, contactR = 0, contactU = 0, contactD = 0, contactDW = 0;
    // The contacts one world test earlier, so that a wall turns a collider only when it is first
    // met.
    uint8_t wasL = 0, wasR = 0, wasU = 0, wasD = 0;
    uint8_t touchable = 1, wasOnGround = 0;
    float walked = 0.0f, halfWidth = 0.0f;
    float halfW = 0.0f, halfH = 0.0f;
    int32_t state = kStateStand;
    bool character = false;
    int32_t frame = 0, frameCount = 0;
    float timer = 0.0f, frameTime = 0.0f;
};

// The view of each character state that has one: its frame count (0 for a
// still) and frame time. A state without one keeps the view it has.
struct StateLook {
    bool present;
    int32_t frameCount;
    float frameTime;
};
// Indexed by the state's value, so the rows must follow the order of the state constants.
constexpr StateLook kWalkerLooks[4] = {{true, 0, 0.0f}, {true, 2, 0.14f}, {true, 0, 0.0f}, {true, 0, 0.0f}};
constexpr StateLook kGuardLooks[4] = {{true, 0, 0.0f}, {true, 2, 0.22f}, {false, 0, 0.0f}, {false, 0, 0.0f}};

struct BareLevel {
    // Builds the grid, the bodies and the effects with the same helpers as writeContent, so both
    // sides start from equal positions. Bodies are stored by object number.
    BareLevel() : cells(static_cast<size_t>(kCols) * kRows) {
        for (int32_t s = 0; s < kShelves; ++s)
            for (int32_t c = 0; c < kCols; ++c) {
                cells[static_cast<size_t>(floorRow(s) * kCols + c)] = {1, 1};
                if (isPillar(c)) cells[static_cast<size_t>((floorRow(s) - 1) * kCols + c)] = {1, 1};
            }
        for (int32_t r = floorRow(kShelves - 1) + 1; r < kRows; ++r)
            for (int32_t c = 0; c < kCols; ++c) cells[static_cast<size_t>(r * kCols + c)] = {1, 1};
        for (const Cell& c : cells) tiles.push_back(c.present);
        for (int32_t i = 0; i < kObjects; ++i) {
            Body b{};
            b.role = roleOf(i);
            const Shape& shape = shapeOf(b.role);
            b.x = startX(i);
            b.y = startY(i);
            b.boxL = static_cast<float>(shape.boxL);
            b.boxR = static_cast<float>(shape.boxR);
            b.boxU = static_cast<float>(shape.boxU);
            b.boxD = static_cast<float>(shape.boxD);
            b.halfW = static_cast<float>(shape.w) * 0.5f;
            b.halfH = static_cast<float>(shape.h) * 0.5f;
            // Starts at half the width, as if that distance had been walked, so a turn right at
            // the start is not counted in shutIn.
            b.walked = b.halfWidth = static_cast<float>((shape.boxL + shape.boxR) / 2);
            b.touchable = b.role != kEmitter;
            b.character = b.role == kCollider || b.role == kPatroller;
            if (b.role == kIdle) {
                b.frameCount = 2;
                b.frameTime = 0.45f;
            }
            if (b.role == kCollider) {
                b.deceleration = 0.0f;
                b.dirX = startDir(i);
                b.velocityX = kColliderSpeed;
                b.flipX = b.dirX > 0;
            }
            if (b.role == kPatroller) b.speedX = kPatrolSpeed;
            placeBounds(b);
            b.prevL = b.boundsL;
            b.prevR = b.boundsR;
            b.prevU = b.boundsU;
            b.prevD = b.boundsD;
            bodies.push_back(b);
        }
        // Same emitter records in the same order as in the level's effect, sparks before bubbles,
        // since both emitters of an effect draw from one random stream.
        const writer::ParticleEmitterRecord templates[2] = {glow(), bubbles()};
        for (int32_t i = 0; i < kObjects; ++i) {
            if (roleOf(i) != kEmitter) continue;
            PlainEffect e;
            e.x = startX(i);
            e.y = startY(i);
            for (const auto& t : templates) e.emitters.emplace_back(t);
            effects.push_back(std::move(e));
        }
    }
    static void placeBounds(Body& b) {
        b.boundsL = b.x - b.boxL;
        b.boundsR = b.x + b.boxR;
        b.boundsU = b.y - b.boxU;
        b.boundsD = b.y + b.boxD;
        b.viewL = b.x - b.halfW;
        b.viewR = b.x + b.halfW;
        b.viewU = b.y - b.halfH;
        b.viewD = b.y + b.halfH;
    }
    // Gives null for an empty cell and for an index outside the grid. Callers keep col within a
    // row: the index is flat, so a column beyond either end lands in the neighbouring row.
    const Cell* cell(int32_t col, int32_t row) const {
        const int64_t index = static_cast<int64_t>(row) * kCols + col;
        if (index < 0 || index >= static_cast<int64_t>(cells.size())) return nullptr;
        const Cell& c = cells[static_cast<size_t>(index)];
        return c.present ? &c : nullptr;
    }
    static int32_t colL(const Body& b) { return static_cast<int32_t>((std::floor(b.boundsL) + kHalfW) / kCell); }
    // The pixel taken off keeps an edge that just touches a cell out of it: a right edge at -1088,
    // where column 16 begins, gives 511 / 32 and so 15, while half a pixel further gives 16.
    static int32_t colR(const Body& b) { return static_cast<int32_t>((std::ceil(b.boundsR) + kHalfW - 1.0f) / kCell); }
    static int32_t rowU(const Body& b) { return static_cast<int32_t>((std::ceil(b.boundsU) + kHalfH + 1.0f) / kCell); }
    // A bottom edge exactly on a floor's top counts as in the floor's row, so a standing body
    // finds the ground: y = -384 gives 96 / 32 = 3.
    static int32_t rowD(const Body& b) { return static_cast<int32_t>((std::floor(b.boundsD) + kHalfH) / kCell); }
    // The row the feet are in, not the one they stand on: for the same edge, 95.9 / 32 gives row
    // 2, which is where the pillars are.
    static int32_t rowAbove(const Body& b) {
        return static_cast<int32_t>(std::floor((kHalfH + b.boundsD - 0.1f) / kCell));
    }
    static int32_t colAhead(const Body& b) {
        const float p = b.dirX == 1 ? b.boundsR + 0.1f : b.boundsL - 0.1f;
        return static_cast<int32_t>(std::floor((kHalfW + p) / kCell));
    }

    // A zero step returns before movedX is set, because nextState takes that flag as the sign that
    // the body walks. Bounds and view box shift along, so later tests need not derive them again.
    static void moveX(Body& b, float d) {
        if (d == 0.0f) return;
        b.x += d;
        b.boundsL += d;
        b.boundsR += d;
        b.viewL += d;
        b.viewR += d;
        b.movedX = 1;
        b.frameDX += d;
    }
    static void moveY(Body& b, float d) {
        if (d == 0.0f) return;
        b.y += d;
        b.boundsU += d;
        b.boundsD += d;
        b.viewU += d;
        b.viewD += d;
        b.movedY = 1;
        b.frameDY += d;
    }
    // Placed, not moved: the bounds come from the new position.
    static void moveToX(Body& b, float v) {
        if (v == b.x) return;
        b.frameDX += v - b.x;
        b.x = v;
        b.boundsL = v - b.boxL;
        b.boundsR = v + b.boxR;
        b.viewL = v - b.halfW;
        b.viewR = v + b.halfW;
        b.movedX = 1;
    }
    static void moveToY(Body& b, float v) {
        if (v == b.y) return;
        b.frameDY += v - b.y;
        b.y = v;
        b.boundsU = v - b.boxU;
        b.boundsD = v + b.boxD;
        b.viewU = v - b.halfH;
        b.viewD = v + b.halfH;
        b.movedY = 1;
    }

    // Speed is kept without a sign and dirX gives the direction. A guard is set to 60 each frame
    // and loses 1000 * 0.02 = 20 before moving, so it advances (60 - 20) * 0.02 = 0.8 pixels.
    // Returns the signed move, which patrol adds to the distance walked.
    static float stepHorizontal(Body& b, float dt) {
        if (b.velocityX == 0.0f) return 0.0f;
        // Longest step in one frame. When it cuts a step short, only the matching share of the
        // speed change is applied.
        const float cap = 49.0f, d = b.deceleration * dt;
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
        moveX(b, move);
        return move;
    }
    // Walkers only fall (no jumps here): the rising branches are left out.
    static void stepVertical(Body& b, float dt) {
        // A body on the ground does not fall, which leaves frameDY at zero and lets collideWorld
        // take the resting test. In the air the first frame adds 2700 * 0.02 = 54 to the speed and
        // drops it 54 * 0.02 = 1.08 pixels.
        if (b.contactD && b.dirY == 1) return;
        const float dv = b.gravity * dt;
        float step = (b.velocityY + dv) * dt;
        if (step > 49.0f) {
            b.velocityY += (49.0f / step) * dv;
            step = 49.0f;
        } else {
            b.velocityY += dv;
        }
        moveY(b, step);
    }
    void turnAround(Body& b, int32_t dir) {
        b.dirX = dir;
        b.flipX = dir > 0;
    }
    void hitLeft(Body& b, int32_t col) {
        // Puts the left side of the box exactly on the right edge of the cell that was hit. By the
        // rounding in colL the body is then no longer inside that cell.
        moveToX(b, cellLeft(col + 1) + b.boxL);
        b.velocityX = 0.0f;
        b.contactL = 1;
        // A collider turns within the hit and gets back the speed cleared just above. A guard only
        // keeps the contact, and patrol turns it in the next frame.
        if (!b.wasL && b.role == kCollider) {
            b.velocityX = kColliderSpeed;
            turnAround(b, 1);
        }
    }
    void hitRight(Body& b, int32_t col) {
        moveToX(b, cellLeft(col) - b.boxR);
        b.velocityX = 0.0f;
        b.contactR = 1;
        if (!b.wasR && b.role == kCollider) {
            b.velocityX = kColliderSpeed;
            turnAround(b, -1);
        }
    }
    void land(Body& b, int32_t row, int32_t value) {
        // Rejects a body whose bottom edge has risen since the previous bounds, so only resting or
        // falling ones are set on the floor.
        if (!(b.prevD <= b.boundsD)) return;
        moveToY(b, cellTop(row) - b.boxD);
        b.contactD = b.contactDW = 1;
        b.velocityY = 0.0f;
        ++groundValues;
        benchmark::DoNotOptimize(value);
    }
    // The resting test, and of the moving one the landing on a floor, which
    // is all of it this level asks for.
    void collideWorld(Body& b) {
        b.wasL = b.contactL;
        b.wasR = b.contactR;
        b.wasU = b.contactU;
        b.wasD = b.contactD;
        b.contactL = b.contactR = b.contactU = 0;
        b.contactD = 0;
        const int32_t cl = colL(b), cr = colR(b), ru = rowU(b);
        const int32_t rd = rowD(b);
        if (b.contactDW && b.frameDY == 0.0f) {
            const Cell *ur = cell(cr, ru), *ul = cell(cl, ru), *lr = cell(cr, rd), *ll = cell(cl, rd);
            if (ur || ul || lr || ll) {
                // The floor comes first, because the wall test below looks at the row just above
                // the feet and so needs the body at its exact height.
                land(b, rd, ll && ll->value ? ll->value : lr ? lr->value : 0);
                const int32_t above = rowAbove(b);
                lr = cell(cr, above);
                ll = cell(cl, above);
                // Pillars are one cell high, so they show up in the row at the feet while the head
                // is already in the row above. Right is tried first, and only one side is handled
                // in a frame.
                if (lr || ur) hitRight(b, cr);
                else if (ll || ul) hitLeft(b, cl);
                return;
            }
        }
        b.contactDW = 0;
        const Cell *ll = cell(cl, rd), *lr = cell(cr, rd);
        // The landing needs no upper corners, but they are still looked up and kept from being
        // optimized away, so the cost of the moving test stays in the measurement.
        benchmark::DoNotOptimize(cell(cl, ru));
        benchmark::DoNotOptimize(cell(cr, ru));
        // Landing needs ground under both lower corners; with one of them over a gap the body goes
        // on falling.
        if (ll && lr) land(b, rd, ll->value ? ll->value : lr->value);
    }
    void collideBodies(const Body& a) {
        for (const Body& o : bodies) {
            // Rejects most bodies by their horizontal overlap and by tops that lie below this
            // one's feet, before looking at identity or role. With 50 colliders against 500 bodies
            // this runs 25,000 times a frame.
            if (!(o.boundsL < a.boundsR && o.boundsR > a.boundsL && o.boundsU - a.boundsD < 0.001f)) continue;
            if (&o == &a || !o.touchable) continue;
            if (a.boundsR > o.boundsL && a.boundsL < o.boundsR && a.boundsD > o.boundsU && a.boundsU < o.boundsD)
                ++touches;
        }
    }
    void patrol(Body& b, float dt) {
        if (!b.contactD && b.wasOnGround) ++precipices;
        b.wasOnGround = b.contactD;
        if (b.contactD) {
            // Set anew each frame on the ground, because stepHorizontal takes the deceleration off
            // it and a wall sets it to zero.
            b.velocityX = b.speedX;
            if (b.contactR || b.contactL) {
                turn(b);
            } else {
                const int32_t c = colAhead(b);
                const Cell* ahead = cell(c, rowD(b));
                // No cell under the point just ahead means a ledge: the guard is placed flush with
                // the last solid cell and then turned, so it never steps over.
                if (!ahead) {
                    if (b.dirX == -1) moveToX(b, cellLeft(c + 1) + b.boxL);
                    else moveToX(b, cellLeft(c) - b.boxR);
                    turn(b);
                }
            }
            b.walked += std::fabs(stepHorizontal(b, dt));
        }
        stepVertical(b, dt);
    }
    void turn(Body& b) {
        // Two turns within half its width would check both sides: never
        // in these rooms.
        if (b.walked < b.halfWidth) ++shutIn;
        b.walked = 0.0f;
        turnAround(b, -b.dirX);
    }
    // The character update's rules for the four states a walker here takes.
    static int32_t nextState(const Body& b) {
        const bool d = b.contactD != 0, mx = b.movedX != 0, my = b.movedY != 0;
        const float dy = b.frameDY;
        switch (b.state) {
            case kStateStand:
            case kStateMove:
                if (b.state == kStateStand) {
                    if (d) return mx ? kStateMove : b.state;
                    if (!my) return b.state;
                } else if (d) {
                    return mx ? b.state : kStateStand;
                }
                if (dy < 0.0f) return kStateJumpUp;
                if (dy > 0.0f) return kStateJumpDown;
                return b.state;
            case kStateJumpUp: return dy > 0.0f ? kStateJumpDown : b.state;
            case kStateJumpDown:
                if (d) return mx ? kStateMove : kStateStand;
                return dy < 0.0f ? kStateJumpUp : b.state;
            default: return b.state;
        }
    }
    static void updateCharacter(Body& b) {
        const int32_t next = nextState(b);
        // An unchanged state leaves the animation running; only a change restarts it. A state
        // without a look is still stored, and the old view goes on.
        if (next == b.state) return;
        b.state = next;
        const StateLook& look = (b.role == kCollider ? kWalkerLooks : kGuardLooks)[next];
        if (!look.present) return;
        b.frame = 0;
        b.timer = 0.0f;
        b.frameCount = look.frameCount;
        b.frameTime = look.frameTime;
    }
    void frame(float dt) {
        // The camera follows the first collider, as the level's does.
        const Body& target = bodies[0];
        // Closes 2 * 0.02 = 4 % of the gap each frame. The bodies move further down, so the camera
        // sees the position of the frame before. The clamp keeps the view inside the level: x
        // within 1088 and y within 96 of the centre.
        cameraX += (target.x - cameraX) * 2.0f * dt;
        cameraX = std::clamp(cameraX, -kHalfW + kViewW / 2, kHalfW - kViewW / 2);
        cameraY += (target.y - cameraY) * 2.0f * dt;
        cameraY = std::clamp(cameraY, -kHalfH + kViewH / 2, kHalfH - kViewH / 2);
        // The tile layer visits the cells in view.
        const int32_t firstCol = std::max(0, static_cast<int32_t>((kHalfW + cameraX - kViewW / 2) / kCell));
        // One past the last column, rounded up so that a partly visible one counts. With the
        // camera at 0 the columns run from 34 to 65 and the rows from 3 to 26.
        const int32_t lastCol = std::min(kCols, static_cast<int32_t>(std::ceil((kHalfW + cameraX + kViewW / 2) / kCell)));
        const int32_t firstRow = std::max(0, static_cast<int32_t>((kHalfH + cameraY - kViewH / 2) / kCell));
        const int32_t lastRow = std::min(kRows, static_cast<int32_t>(std::ceil((kHalfH + cameraY + kViewH / 2) / kCell)));
        int32_t visited = 0;
        for (int32_t r = firstRow; r < lastRow; ++r)
            for (int32_t c = firstCol; c < lastCol; ++c) visited += tiles[static_cast<size_t>(r * kCols + c)];
        benchmark::DoNotOptimize(visited);
        onScreen.clear();
        for (Body& b : bodies) {
            b.movedX = b.movedY = 0;
            // Still holds the last frame's sum at this point. The previous bounds are copied
            // before anything moves, and only on an axis that moved, since otherwise they are
            // already equal.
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
            if (b.role == kCollider) {
                stepHorizontal(b, dt);
                stepVertical(b, dt);
                collideWorld(b);
                collideBodies(b);
            } else if (b.role == kPatroller) {
                patrol(b, dt);
                collideWorld(b);
            }
            if (b.character) updateCharacter(b);
            if (b.frameCount > 0) {
                b.timer += dt;
                if (b.timer >= b.frameTime) {
                    // Keeps the remainder, so the average pace stays right though 0.14 s is no
                    // whole number of some frame lengths. At most one picture is advanced per
                    // update.
                    b.timer -= b.frameTime;
                    b.frame = (b.frame + 1) % b.frameCount;
                }
            }
            // Uses the place after this frame's movement and counts a view that only touches the
            // edge of the window. The index is the body's position in the array.
            if (b.viewR >= cameraX - kViewW / 2 && b.viewL <= cameraX + kViewW / 2 && b.viewD >= cameraY - kViewH / 2 &&
                b.viewU <= cameraY + kViewH / 2)
                onScreen.push_back(static_cast<int32_t>(&b - bodies.data()));
        }
        for (PlainEffect& e : effects) {
            e.time += dt;
            for (PlainEmitter& emitter : e.emitters) emitter.update(random, e.time, e.x, e.y, dt);
        }
        benchmark::DoNotOptimize(touches);
        benchmark::DoNotOptimize(onScreen.data());
    }
    int32_t LiveCount() const {
        int32_t n = 0;
        for (const PlainEffect& e : effects)
            for (const PlainEmitter& emitter : e.emitters) n += static_cast<int32_t>(emitter.items.size());
        return n;
    }

    std::vector<Cell> cells;
    std::vector<uint8_t> tiles;
    std::vector<Body> bodies;
    std::vector<PlainEffect> effects;
    std::vector<int32_t> onScreen;
    // The same seed as the generator in Scene, so both streams begin alike.
    Random random{7};
    float cameraX = 0.0f, cameraY = 0.0f;
    int64_t touches = 0, groundValues = 0, precipices = 0, shutIn = 0;
};

// ---------------------------------------------------------------- the level

struct Scene {
    // The order matters: the content must be on disk before Data and Level read it, and the window
    // and the globals are set up before the engine objects are created. The four images are loaded
    // ahead, so no loading falls into the measured frames.
    Scene() {
        folder.Enter();
        writeContent(folder.Root());
        bench::OpenWindow(window);
        g_random = &random;
        g_game = &game;
        game.deltaTime = kFrame;
        data = std::make_unique<Data>();
        if (!data->Init()) std::abort();
        g_data = data.get();
        for (int32_t i = 0; i < 4; ++i) data->GetImage(i)->Load();
        level.reset(new Level("Bench.lvl"));
    }
    ~Scene() {
        // The level goes before the data it was built from, and both go while the globals are
        // still set, in case their destructors use them.
        level.reset();
        data.reset();
        g_data = nullptr;
        g_game = nullptr;
        g_random = nullptr;
        g_window = nullptr;
    }
    void Update() {
        game.time += kFrame;
        level->Update();
        ++updates;
    }
    // The quads of the level's current frame, recorded again once it moved on.
    void Record() {
        if (recordedAt == updates) return;
        bare = sdl::RecordQuads(*window.device, [this] { level->Draw(); });
        recordedAt = updates;
    }
    LayerItem* Items() const { return dynamic_cast<LayerItem*>(level->FindLayer("Objects")); }
    // Particles sit in the same item list as the objects and are picked out by type. The layer
    // named "Objects" must exist, as the result of Items is used without a test.
    int32_t LiveParticles() const {
        int32_t n = 0;
        for (auto* node = Items()->items.head; node; node = node->next)
            if (auto* p = dynamic_cast<Particle*>(node->value)) n += p->LiveCount();
        return n;
    }

    bench::GameFolder folder{"level-bench"};
    Window window;
    Random random{7};
    Game game;
    std::unique_ptr<Data> data;
    Script::Owned<Level> level;
    // Declared after the window, so the recorded quads are destroyed before it.
    sdl::RecordedQuads bare;
    // recordedAt starts at a value the update counter does not have, so the first call of Record
    // always records, even before any update.
    uint64_t updates = 0, recordedAt = ~uint64_t{0};
};

// Runs the level and a fresh bare twin side by side and tells how far apart
// their objects and particles are: the twin does the same work only while
// it moves the same way.
void CompareTwins(Scene& s, BareLevel& twin, int frames) {
    float worst = 0.0f;
    // Both sides must be equally old on entry, as only equal frame counts compare. In 300 frames a
    // collider walks 480 pixels, more than the 460 its box can travel in a room, so each has met a
    // wall at least once.
    for (int f = 0; f < frames; ++f) {
        s.Update();
        twin.frame(kFrame);
    }
    int32_t otherState = 0;
    for (int32_t i = 0; i < kObjects; ++i) {
        const Object* o = s.level->GetObject(i);
        const Body& b = twin.bodies[static_cast<size_t>(i)];
        worst = std::max({worst, std::fabs(o->x - b.x), std::fabs(o->y - b.y)});
        if (o->state != b.state) ++otherState;
    }
    std::printf("after %d frames the bare twin's objects lie at most %g from the level's, %d in another state;"
                " particles %d and %d\n",
                frames, worst, otherState, s.LiveParticles(), twin.LiveCount());
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before the Scene, whose constructor opens the window.
    bench::UseHeadlessSdl();
    Scene s;
    BareLevel twin;
    CompareTwins(s, twin, 300);
    s.Record();
    std::printf("the level holds %d objects and %d live particles and draws %zu quads a frame\n", kObjects,
                s.LiveParticles(), s.bare.Count());

    bench::Pairs pairs;
    // In lockstep, step by step: a frame is a fraction of a millisecond, and
    // whatever else the machine does then lands on both sides alike.
    pairs.AddSteps("level update, 500 objects and 2000 particles", {nullptr, [&s] { s.Update(); }, nullptr},
                   {nullptr, [&twin] { twin.frame(kFrame); }, nullptr}, benchmark::kMicrosecond);
    bench::Step engineDraw = bench::FrameStep(s.window, [&s] { s.level->Draw(); });
    bench::Step bareDraw = bench::FrameStep(s.window, [&s] { sdl::DrawRecordedQuads(*s.window.device, s.bare); });
    for (bench::Step* step : {&engineDraw, &bareDraw})
        step->before = [&s, clear = step->before] {
            s.Record();
            clear();
        };
    pairs.AddSteps("level drawing", engineDraw, bareDraw, benchmark::kMicrosecond);
    const int result = pairs.Run(argc, argv);
    // The update runs have moved the level on, so the quads are recorded again; otherwise the two
    // pictures compared below would show different frames.
    s.Record();
    bench::ReportSameFrame("level drawing", bench::FramePixels(s.window, [&s] { s.level->Draw(); }),
                           bench::FramePixels(s.window, [&s] { sdl::DrawRecordedQuads(*s.window.device, s.bare); }));
    return result;
}
