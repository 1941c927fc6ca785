#include "writer/SampleLevel.h"

#include <array>

#include "writer/AiActions.h"
#include "writer/Bmp.h"
#include "writer/CameraActions.h"
#include "writer/CollisionActions.h"
#include "writer/ControlActions.h"
#include "writer/EffectActions.h"
#include "writer/FlowActions.h"
#include "writer/GuiInputRecords.h"
#include "writer/GuiParticles.h"
#include "writer/GuiTweens.h"
#include "writer/Jpeg.h"
#include "writer/Level.h"
#include "writer/MoveActions.h"
#include "writer/ObjectActions.h"
#include "writer/ObjectSoundActions.h"
#include "writer/OggVorbis.h"
#include "writer/ParticleActions.h"
#include "writer/PatrolActions.h"
#include "writer/PlaceActions.h"
#include "writer/PropertyActions.h"
#include "writer/PushActions.h"
#include "writer/SampleLevelArt.h"
#include "writer/SampleShared.h"
#include "writer/SoundInputActions.h"
#include "writer/SoundRecord.h"
#include "writer/UseActions.h"
#include "writer/VarActions.h"
#include "writer/WaveRecord.h"
#include "writer/WorldViews.h"

// The level: a marsh crossed from left to right. The player starts on the
// marsh floor, rides a raft over a pit of water, climbs a ladder onto the
// ridge, swings along a vine over a gap, pushes a crate into a second gap
// to cross it under a low roof, takes the key, opens the door with it and
// walks into the portal. Gems lie along the way; two guards walk their
// pens below the ridge, behind a fence; a wisp hums over the start.
//
// Objects talk to each other through per-type events: a handler named
// after the event and the player's type ("onCollisionHero") lives in the
// script of what the player meets and runs on the player.
namespace writer::sample {

namespace {

namespace ai = writer::ai;
namespace camera = writer::camera;
namespace col = writer::collision;
namespace ctl = writer::control;
namespace effect = writer::effect;
namespace flow = writer::flow;
namespace gui = writer::gui;
namespace move = writer::move;
namespace object = writer::object;
namespace objsound = writer::objsound;
namespace particle = writer::particle;
namespace patrol = writer::patrol;
namespace place = writer::place;
namespace process = writer::process;
namespace property = writer::property;
namespace sound = writer::sound;
namespace sys = writer::system;
namespace use = writer::use;
namespace var = writer::var;
namespace ww = writer::world;
using namespace writer::sample::level;
namespace frame = writer::sample::levelart;

// ---------------------------------------------------------------- registry

// The level's object groups, in the data file's order.
enum LevelGroup : int32_t {
    kPlayerGroup,
    kEnemyGroup,
    kItemGroup,      // what the use control picks up: the key
    kGemGroup,
    kLadderGroup,
    kCreeperGroup,
    kBoxGroup,       // what can be pushed
    kShoveGroup,     // what a pushed crate shoves along: nothing here
    kSolidGroup,     // what blocks the player and a pushed crate: the door
    kLockGroup,      // what the key is used on
    kAreaGroup,      // areas that raise enter and leave events
    kPlatformGroup,
};
const char* const kGroupNames[] = {"Player", "Enemies", "Items", "Gems", "Ladders", "Creepers",
                                   "Boxes", "Shoved", "Solids", "Locks", "Areas", "Platforms"};

enum TileType : int32_t { kGrass, kEarth, kStone, kPlank, kWater, kSkyTile, kSkyEastTile, kReedsTile };
enum CollisionType : int32_t { kSolidCell, kOneWayCell };
// Cell values: the guard perceives only who stands on ground of its own
// value, so the yard around the ladder and its pen share one.
constexpr int32_t kMarshValue = 1, kYardValue = 2;

enum ObjectType : int32_t {
    kHeroType,
    kGuardType,
    kRaftType,
    kLadderType,
    kVineType,
    kCrateType,
    kKeyType,
    kDoorType,
    kLockType,
    kPortalType,
    kAreaType,  // an invisible zone: checkpoints, water, hints, the wisp's room
    kWispType,
    kGemType,
};

enum ParticleType : int32_t {
    kSparkleBurst,  // a gem or the key taken
    kHurtBurst,
    kDustBurst,     // the door, the crate landing
    kPortalGlow,    // loops
    kMarshBubbles,  // loops over the water
    kWispTrail,     // loops behind the wisp
    kCounterBurst,  // on the interface, at the gem counter
};

std::string onInterface(int32_t element) { return "i" + std::to_string(element); }
std::string idOf(int32_t id) { return std::to_string(id); }

// ---------------------------------------------------------------- the map

enum Material : uint8_t { kAir, kEarthCell, kStoneCell, kPlankCell, kWaterCell };
struct Cell {
    Material material = kAir;
    int32_t value = 0;
};

// The grid, row 0 at the top. Earth and stone are solid, planks can be
// passed from below, water is only seen.
struct Map {
    std::array<std::array<Cell, kCols>, kRows> cells{};

    void Fill(int32_t col0, int32_t col1, int32_t row0, int32_t row1, Material m, int32_t value) {
        for (int32_t r = row0; r <= row1; ++r)
            for (int32_t c = col0; c <= col1; ++c) cells[r][c] = {m, value};
    }
    bool Solid(int32_t col, int32_t row) const {
        if (row < 0) return false;
        Material m = cells[row][col].material;
        return m == kEarthCell || m == kStoneCell;
    }
};

Map makeMap() {
    Map m;
    m.Fill(0, 0, 0, kRows - 1, kStoneCell, kMarshValue);
    m.Fill(kCols - 1, kCols - 1, 0, kRows - 1, kStoneCell, kMarshValue);
    // The marsh floor, the pit with its water, the yard, the fence, the two
    // pens and the wall between them.
    m.Fill(1, 14, kLowerFloorRow, kRows - 1, kEarthCell, kMarshValue);
    m.Fill(15, 22, 28, kRows - 1, kEarthCell, kMarshValue);
    m.Fill(15, 22, 26, 27, kWaterCell, 0);
    m.Fill(23, 33, kLowerFloorRow, kRows - 1, kEarthCell, kYardValue);
    m.Fill(34, 34, kLowerFloorRow - 2, kRows - 1, kStoneCell, kYardValue);
    m.Fill(35, 56, kLowerFloorRow, kRows - 1, kEarthCell, kYardValue);
    m.Fill(46, 46, kLowerFloorRow - 2, kLowerFloorRow - 1, kStoneCell, kYardValue);
    m.Fill(57, kCols - 2, kUpperFloorRow + 2, kRows - 1, kEarthCell, kMarshValue);
    // The ridge, with the ladder's hole (a plank to land on at its top), the
    // vine's gap and the crate's gap.
    m.Fill(27, kCols - 2, kUpperFloorRow, kUpperFloorRow + 1, kEarthCell, kMarshValue);
    m.Fill(30, 30, kUpperFloorRow, kUpperFloorRow, kPlankCell, kMarshValue);
    m.Fill(30, 30, kUpperFloorRow + 1, kUpperFloorRow + 1, kAir, 0);
    m.Fill(38, 43, kUpperFloorRow, kUpperFloorRow + 1, kAir, 0);
    m.Fill(60, 61, kUpperFloorRow, kUpperFloorRow + 1, kAir, 0);
    // The low roof over the crate's gap, 64 above the ridge, and the wall
    // over the door.
    m.Fill(56, 65, kUpperFloorRow - 5, kUpperFloorRow - 3, kStoneCell, kMarshValue);
    m.Fill(76, 76, 0, kUpperFloorRow - 4, kStoneCell, kMarshValue);
    return m;
}

Bytes tileLayer(const Map& m) {
    ww::TileGrid grid = ww::TileGrid::Filled(kCols, kRows, -1);
    for (int32_t r = 0; r < kRows; ++r)
        for (int32_t c = 0; c < kCols; ++c) {
            switch (m.cells[r][c].material) {
                case kEarthCell: grid.Set(c, r, m.Solid(c, r - 1) ? kEarth : kGrass); break;
                case kStoneCell: grid.Set(c, r, kStone); break;
                case kPlankCell: grid.Set(c, r, kPlank); break;
                case kWaterCell: grid.Set(c, r, kWater); break;
                case kAir: break;
            }
        }
    return ww::TileLayer(grid);
}

Bytes collisionLayer(const Map& m) {
    ww::CollisionGrid grid = ww::CollisionGrid::Empty(kCols, kRows);
    for (int32_t r = 0; r < kRows; ++r)
        for (int32_t c = 0; c < kCols; ++c) {
            const Cell& cell = m.cells[r][c];
            if (m.Solid(c, r)) grid.Set(c, r, kSolidCell, cell.value);
            if (cell.material == kPlankCell) grid.Set(c, r, kOneWayCell, cell.value);
        }
    return ww::CollisionLayer(grid);
}

// The sky: two screens wide, it spans the level, so it slides by one
// screen while the camera crosses the whole level, and stays put vertically.
Bytes skyLayer() {
    ww::TileGrid grid = ww::TileGrid::Filled(2, 1, kSkyTile, kViewWidth, kViewHeight);
    grid.name = "Sky";
    grid.Set(1, 0, kSkyEastTile);
    return ww::BackgroundLayer(grid, {});
}

// One picture filling a 1024 x 768 cell, repeated sideways as the camera
// moves, held still vertically.
Bytes parallaxLayer(const std::string& name, int32_t tile, float parallax) {
    ww::TileGrid grid = ww::TileGrid::Filled(1, 1, tile, kViewWidth, kViewHeight);
    grid.name = name;
    ww::BackgroundPart scroll;
    scroll.autoScrollX = true;
    scroll.parallaxX = parallax;
    return ww::BackgroundLayer(grid, scroll);
}

// ---------------------------------------------------------------- types

ObjectDataRecord type(const std::string& name, int32_t w, int32_t h, std::array<int32_t, 4> box,
                      std::vector<int32_t> groups, std::vector<ww::ViewRecord> views, ScriptRecord script) {
    ObjectDataRecord t;
    t.typeName = name;
    t.w = w;
    t.h = h;
    t.boxL = box[0];
    t.boxR = box[1];
    t.boxU = box[2];
    t.boxD = box[3];
    t.groups = std::move(groups);
    t.views = ww::ViewList(views);
    t.script = std::move(script);
    return t;
}

ww::ViewRecord still(const std::string& name, int32_t f) { return ww::StaticView(name, kLevelSheetImage, f); }
ww::ViewRecord loop(const std::string& name, int32_t first, int32_t count, int32_t ms) {
    std::vector<int32_t> frames;
    for (int32_t i = 0; i < count; ++i) frames.push_back(first + i);
    return ww::AnimatedView(name, kLevelSheetImage, frames, ms);
}

// A message across the top of the screen that fades after a moment.
std::vector<Bytes> say(const std::string& message) {
    return {fill(onInterface(kMessage), 0, message), gui::GuiExecute(onInterface(kMessage), "onFlash")};
}
// Runs a group of the level's own script now.
Bytes onLevel(const std::string& group) { return flow::Execute("l", "l", false, "0", group); }

// A group of actions made by the helpers above.
Group group(const std::string& name, const std::vector<Bytes>& actions, int32_t merge = kMergeNone) {
    Group g(name, merge);
    for (const Bytes& a : actions) g.Add(a);
    return g;
}

std::vector<Bytes> join(std::vector<Bytes> a, const std::vector<Bytes>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The player: every control in its update list, in the order each frame
// runs them: pushing owns the frame while a crate is held, then walking
// and falling, the collisions, and the controls that read what the
// collisions found; the character update picks the view last.
ObjectDataRecord heroType() {
    std::vector<ww::ViewRecord> views = {
        still("Stand", frame::kHeroStand),       loop("Move", frame::kHeroWalk, 2, 140),
        still("JumpUp", frame::kHeroJump),       still("JumpDown", frame::kHeroFall),
        loop("LadderUp", frame::kHeroClimb, 2, 160), loop("LadderDown", frame::kHeroClimb, 2, 160),
        still("LadderStand", frame::kHeroClimb), loop("Creeper", frame::kHeroHang, 2, 180),
        still("CreeperStand", frame::kHeroHang), loop("Push", frame::kHeroPush, 2, 200),
        still("PushStand", frame::kHeroPush),    loop("Pull", frame::kHeroPush, 2, 200),
        still("PullStand", frame::kHeroPush),
    };
    ScriptRecord script{
        Group("onInit", {var::AddVar("%safe", "0"), var::AddVar("%ground", "0"), var::AddInventory("%bag")}),
        Group("onCreate",
              {property::Set("t", 3, {"true"}),
               property::Set("t", 7, {std::to_string(kPlayerSpeed), std::to_string(kPlayerJumpSpeed)}),
               // Twice the usual deceleration: the player stops within half
               // a cell of letting go.
               property::Set("t", 4, {std::to_string(kPlayerDeceleration)}),
               // A touching kind makes the player the acting side of every
               // meeting.
               property::SetCollision("t", 1),
               writer::push::Push(kBoxGroup, kShoveGroup, kSolidGroup, 0.5f, "Grab", "Left", "Right"),
               ctl::Move("Left", "Right"), col::UpdateCollideWorld(col::kEventsNone), col::UpdateCollideObject(),
               use::Input("Jump", "onJumpKey"), ctl::Jump("Jump", ctl::kJumpSingle, 0.0f),
               ctl::Ladder(kLadderGroup, 16, 450, 4, "Up", "Down"),
               ctl::Creeper(kCreeperGroup, 10, "Left", "Right", "Down"),
               // The key is used before a press could go to the locked
               // door's complaint.
               use::UseItem(kItemGroup, kLockGroup, "%bag", "%lock", "Use"), use::UseObject(kLockGroup, "Use"),
               move::UpdateCharacter()}),
        // A jump sound only for a press on the ground, as the jump itself.
        Group("onJumpKey", {property::Get("t", 6, "%ground"),
                            var::IfVar({"%ground"}, op::kEqual, "1", {sound::PlaySound(kJumpSound)})}),
        // Hit: one heart less, then a blink in which nothing hurts again;
        // once the run is over nothing hurts at all.
        Group("onHurt",
              {var::IfVar({"#done"}, op::kEqual, "0",
                          {var::IfVar({"%safe"}, op::kEqual, "0",
                                      {var::SetVar({"%safe"}, op::kSet, "1"),
                                       var::SetVar({kHealthVar}, op::kSubtract, "1"),
                                       gui::GuiSet(onInterface(kHealthBar), 10, {"e", kHealthVar}),
                                       sound::PlaySound(kHurtSound),
                                       particle::ShowParticle("t", kHurtBurst, particle::kOver, 0, 0, false, "none"),
                                       var::IfVar({kHealthVar}, op::kLessOrEqual, "0", {onLevel("onLose")}),
                                       flow::Run("onBlink")})})}),
        Group("onBlink", {effect::Flicker("t", true, 1500, 150, 0.15f, 1.0f), var::SetVar({"%safe"}, op::kSet, "0")}),
        // Back on the last checkpoint, feet on its floor.
        Group("onRespawn", {place::MoveTo("t", "#spawn", 0, 48)}),
    };
    ObjectDataRecord hero = type("Hero", 32, 48, {kPlayerBoxSide, kPlayerBoxSide, kPlayerBoxUp, kPlayerBoxDown},
                                 {kPlayerGroup}, views, script);
    // What the player meets: blockers, the crate, the raft, the guard, gems
    // and zones.
    hero.collideGroups = {kSolidGroup, kBoxGroup, kPlatformGroup, kEnemyGroup, kGemGroup, kAreaGroup};
    return hero;
}

// The guard walks to and fro; when it sees the player it runs at it, when
// it only hears it it turns round, and it calms down once the player is
// gone. It sees only who stands on ground of its own value: the yard and
// its pen.
ObjectDataRecord guardType() {
    std::vector<ww::ViewRecord> views = {still("Stand", frame::kGuardWalk), loop("Move", frame::kGuardWalk, 2, 220),
                                         loop("Chase", frame::kGuardChase, 2, 110)};
    ScriptRecord script{
        Group("onInit", {var::AddVar("%patrol", "n"), var::AddVar("%ai", "n")}),
        Group("onCreate", {property::Set("t", 7, {"60", "0"}), property::SetCollision("t", 1),
                           patrol::Patrol("%patrol", "", true, false, false), move::UpdateBehaviour(),
                           col::UpdateCollideWorld(col::kEventsNone), ai::UpdateAI(kPlayerGroup, "%ai", 300, 200, 900),
                           move::UpdateCharacter()}),
        Group("onSee", {property::Set("t", 7, {"170", "0"}), property::SetCharacter("t", 1, "Chase")}),
        Group("onHear", {place::Turn("t", 2)}),
        Group("onLost", {property::Set("t", 7, {"60", "0"}), property::SetCharacter("t", 1, "Move")}),
        Group("onCollisionHero", {flow::Run("onHurt")}),
    };
    return type("Guard", 40, 40, {14, 14, 18, 20}, {kEnemyGroup}, views, script);
}

// The raft rests at each edge of the pit, then crosses.
ObjectDataRecord raftType() {
    const int32_t travel = kPlatformRightX - kPlatformLeftX;
    const std::string rest = std::to_string(kPlatformRestMs);
    ScriptRecord script{
        Group("onCreate", {property::SetCollision("t", 5), flow::Run("onLeftEnd")}),
        Group("onLeftEnd", {flow::Wait(rest), place::Move("t", kPlatformTravelMs, 1, travel, 0, 0, "onRightEnd")}),
        Group("onRightEnd", {flow::Wait(rest), place::Move("t", kPlatformTravelMs, -1, travel, 0, 0, "onLeftEnd")}),
    };
    return type("Raft", 96, 16, {48, 48, 8, 8}, {kPlatformGroup}, {still("Raft", frame::kPlatform)}, script);
}

// From the ridge's top down to the marsh floor; its box is a little
// narrower than it looks.
ObjectDataRecord ladderType() {
    const int32_t half = (kLowerFloorY - kUpperFloorY) / 2;
    return type("Ladder", 32, half * 2, {12, 12, half, half}, {kLadderGroup}, {still("Ladder", frame::kLadder)}, {});
}

// The character update leaves a walking player in its walking state when
// it takes hold of the vine, so the vine shows it hanging.
ObjectDataRecord vineType() {
    const int32_t half = (kCreeperRight - kCreeperLeft) / 2;
    return type("Vine", half * 2, 24, {half, half, 4, 4}, {kCreeperGroup}, {still("Vine", frame::kVine)},
                ScriptRecord{Group("onCreeperHero", {property::SetState("t", 7)})});
}

ObjectDataRecord crateType() {
    ScriptRecord script{
        Group("onCreate",
              {property::SetCollision("t", 3), move::UpdateMove(), col::UpdateCollideWorld(col::kEventsGround)}),
        // Dropped into the gap: it is the floor now.
        Group("onCollisionGround", {sound::PlaySound(kDoorSound),
                                    particle::ShowParticle("t", kDustBurst, particle::kOver, 0, -32, false, "none")}),
    };
    return type("Crate", 64, 64, {32, 32, 32, 32}, {kBoxGroup}, {still("Crate", frame::kCrate)}, script);
}

// The key answers a pick-up with "Got" and hides itself; the player keeps
// it in its inventory.
ObjectDataRecord keyType() {
    ScriptRecord script{
        Group("onInit", {var::AddVar("%lock", "gold")}),
        group("onGetItem", join({var::SetVar({"vs"}, op::kSet, "Got"), property::Set("t", 0, {"false"}),
                                 sound::PlaySound(kChimeSound),
                                 particle::ShowParticle("t", kSparkleBurst, particle::kOver, 0, 0, false, "none"),
                                 gui::GuiSet(onInterface(kKeyIcon), 0, {"true"})},
                                say("YOU FOUND THE KEY"))),
    };
    return type("Key", 32, 32, {14, 14, 14, 16}, {kItemGroup}, {still("Key", frame::kKey)}, script);
}

ObjectDataRecord doorType() {
    ScriptRecord script{Group("onCreate", {property::SetCollision("t", 3)})};
    return type("Door", 32, 96, {16, 16, 48, 48}, {kSolidGroup},
                {still("Shut", frame::kDoorShut), still("Open", frame::kDoorOpen)}, script);
}

// The lock is the zone before the door: the key fits it ("Used"), and
// without the key a press there only says so.
ObjectDataRecord lockType() {
    const std::string door = idOf(kDoorId);
    ScriptRecord script{
        Group("onInit", {var::AddVar("%lock", "gold")}),
        group("onUse", join({var::SetVar({"vs"}, op::kSet, "Used"), property::SetCollision(door, 0),
                             property::Set(door, 9, {"Open"}), property::Set("t", 0, {"false"}),
                             sound::PlaySound(kDoorSound),
                             particle::ShowParticle(door, kDustBurst, particle::kOver, 0, 40, false, "none"),
                             gui::GuiSet(onInterface(kKeyIcon), 0, {"false"})},
                            say("THE DOOR OPENS"))),
        group("onUseObject", say("LOCKED: FIND THE KEY")),
    };
    return type("Lock", 96, 96, {48, 48, 48, 48}, {kLockGroup}, {}, script);
}

ObjectDataRecord portalType() {
    ScriptRecord script{
        Group("onCreate", {property::SetCollision("t", 6),
                           particle::ShowParticle("t", kPortalGlow, particle::kOver, 0, 0, false, "none")}),
        Group("onEnterHero", {onLevel("onWin")}),
    };
    return type("Portal", 64, 96, {24, 24, 48, 48}, {kAreaGroup}, {still("Portal", frame::kPortal)}, script);
}

// Zones are invisible; what each one does on enter and leave is given with
// the zone in the level file.
ObjectDataRecord areaType() {
    ScriptRecord script{Group("onCreate", {property::SetCollision("t", 6)})};
    return type("Zone", 64, 64, {32, 32, 32, 32}, {kAreaGroup}, {}, script);
}

// The wisp flies about its room, humming (the hum fades with distance
// from the camera) and trailing sparks.
ObjectDataRecord wispType() {
    ScriptRecord script{
        Group("onCreate", {patrol::FlyInArea(idOf(kWispAreaId), 70, 45, false, patrol::kBothAxes),
                           move::UpdateBehaviour(),
                           particle::ShowParticle("t", kWispTrail, particle::kUnder, 0, 0, true, "none")}),
        // Raised by the level once its sounds are loaded.
        Group("onHum", {objsound::PlaySoundObject("t", kHumSound, true, "none")}),
    };
    return type("Wisp", 24, 24, {8, 8, 8, 8}, {}, {loop("Fly", frame::kWisp, 2, 90)}, script);
}

// A gem is taken by touching it: the handler runs on the player, the gem
// is its owner ("o").
ObjectDataRecord gemType() {
    ScriptRecord script{
        Group("onCreate", {property::SetCollision("t", 1)}),
        Group("onCollisionHero", {var::SetVar({kGemsVar}, op::kAdd, "1"),
                                  gui::GuiSet(onInterface(kGemCounter), 11, {"v", kGemsVar}),
                                  gui::GuiExecute(onInterface(kGemCounter), "onSparkle"), sound::PlaySound(kChimeSound),
                                  particle::ShowParticle("o", kSparkleBurst, particle::kOver, 0, 0, false, "none"),
                                  object::Remove("o")}),
    };
    return type("Gem", 24, 24, {10, 10, 10, 10}, {kGemGroup}, {loop("Gem", frame::kGem, 2, 450)}, script);
}

// ---------------------------------------------------------------- particles

ParticleEmitterRecord emitter(int32_t f, float life, float size, float speed, uint32_t argb) {
    ParticleEmitterRecord e;
    e.image = kLevelSheetImage;
    e.frame = f;
    e.uniformSize = 1;
    e.curves[kCurveLife] = CurveRecord::Constant(life);
    e.curves[1] = CurveRecord::Constant(life * 0.3f);
    e.curves[kCurveWidth] = CurveRecord::Constant(size);
    e.curves[5] = CurveRecord::Constant(size * 0.3f);
    e.curves[6] = CurveRecord{{0.0f, 1.0f}, {1.0f, 0.3f}};  // shrinks as it ages
    e.curves[kCurveStartSpeed] = CurveRecord::Constant(speed);
    e.curves[26] = CurveRecord::Constant(speed * 0.4f);
    e.curves[31] = CurveRecord::Constant(((argb >> 16) & 0xff) / 255.0f);
    e.curves[32] = CurveRecord::Constant(((argb >> 8) & 0xff) / 255.0f);
    e.curves[33] = CurveRecord::Constant((argb & 0xff) / 255.0f);
    e.curves[kCurveAlpha] = CurveRecord{{0.0f, 1.0f}, {0.7f, 0.8f}, {1.0f, 0.0f}};
    return e;
}

// A one-shot burst of n particles in every direction.
ParticleDataRecord burst(int32_t n, uint32_t argb, float speed) {
    ParticleEmitterRecord e = emitter(frame::kSpark, 0.55f, 12, speed, argb);
    e.burst = 1;
    e.additive = 1;
    e.curves[kCurveEmission] = CurveRecord::Constant(static_cast<float>(n));
    e.curves[19] = CurveRecord::Constant(200);  // falls a little
    ParticleDataRecord p;
    p.duration = 0.05f;
    return p.Add(e);
}

// A steady stream: rate particles a second from an area, going `direction`
// degrees (0 up) within a cone.
ParticleDataRecord stream(ParticleEmitterRecord e, float rate, float direction, float cone, int32_t shape,
                          int32_t areaW, int32_t areaH) {
    e.curves[kCurveEmission] = CurveRecord::Constant(rate);
    e.curves[kCurveDirection] = CurveRecord::Constant(direction);
    e.curves[29] = CurveRecord::Constant(cone);
    e.shape = shape;
    e.areaWidth = areaW;
    e.areaHeight = areaH;
    ParticleDataRecord p;
    p.loop = 1;
    p.duration = 1.0f;
    return p.Add(e);
}

void addParticles(DataFile& data) {
    data.AddParticle(burst(16, art::Argb(255, 255, 230, 120), 140).Build());
    data.AddParticle(burst(12, art::Argb(255, 255, 70, 60), 120).Build());
    data.AddParticle(burst(20, art::Argb(255, 190, 160, 120), 90).Build());
    ParticleEmitterRecord glow = emitter(frame::kSpark, 1.2f, 10, 30, art::Argb(255, 170, 220, 255));
    glow.additive = 1;
    data.AddParticle(stream(glow, 24, 0, 15, 3, 40, 80).Build());
    const ParticleEmitterRecord bubble = emitter(frame::kRing, 1.6f, 9, 28, art::Argb(255, 200, 240, 230));
    data.AddParticle(stream(bubble, 7, 0, 8, 1, 240, 0).Build());
    ParticleEmitterRecord trail = emitter(frame::kSpark, 0.7f, 7, 8, art::Argb(255, 210, 255, 140));
    trail.additive = 1;
    data.AddParticle(stream(trail, 18, 180, 180, 0, 0, 0).Build());
    data.AddParticle(burst(14, art::Argb(255, 130, 240, 255), 110).Build());
}

// ---------------------------------------------------------------- the level

ObjectRecord at(int32_t type, int32_t id, int32_t x, int32_t y) {
    ObjectRecord o;
    o.type = type;
    o.id = id;
    o.x = x;
    o.y = y;
    return o;
}
// An invisible zone covering cells col0..col1 and row0..row1.
ObjectRecord zone(int32_t id, int32_t col0, int32_t col1, int32_t row0, int32_t row1, ScriptRecord groups = {}) {
    const int32_t halfW = (col1 - col0 + 1) * kCell / 2, halfH = (row1 - row0 + 1) * kCell / 2;
    ObjectRecord o = at(kAreaType, id, CellLeft(col0) + halfW, RowTop(row0) + halfH);
    o.Size(halfW * 2, halfH * 2).Box(halfW, halfW, halfH, halfH);
    o.groups = std::move(groups);
    return o;
}

// A checkpoint: 96 high, standing on the floor whose top is floorY; the
// player comes back here after falling into the water.
ObjectRecord checkpoint(int32_t id, int32_t col, int32_t floorY, bool announce) {
    ObjectRecord o = at(kAreaType, id, CellCentre(col), floorY - 48);
    o.Size(64, 96).Box(32, 32, 48, 48);
    // Said only when the checkpoint is new, so a respawn on it says nothing.
    std::vector<Bytes> moved = {var::SetVar({"#spawn"}, op::kSet, "v0")};
    if (announce) moved = join(moved, say("CHECKPOINT"));
    o.groups = ScriptRecord{group("onEnterHero", {property::Get("o", 0, "v0"),
                                                  var::IfVar({"#spawn"}, op::kNotEqual, "v0", moved)})};
    return o;
}

// A hint on the interface while the player stands in the zone; a text's
// holes take 31 characters each, so a line comes in two halves.
ObjectRecord hint(int32_t id, int32_t col0, int32_t col1, int32_t row0, int32_t row1, const std::string& first,
                  const std::string& second) {
    const std::string hint = onInterface(kHint);
    return zone(id, col0, col1, row0, row1,
                ScriptRecord{Group("onEnterHero", {fill(hint, 0, first), fill(hint, 1, second)}),
                             Group("onLeaveHero", {fill(hint, 0, ""), fill(hint, 1, "")})});
}

ObjectLayer objects() {
    ObjectLayer layer;
    // The raft first: it moves before the player in each frame, so the
    // player rides it without lagging.
    layer.Add(at(kRaftType, kPlatformId, kPlatformLeftX, kPlatformTop + 8));
    layer.Add(at(kCrateType, kBoxId, kBoxStart.x, kBoxStart.y));
    layer.Add(zone(kWispAreaId, 4, 13, 15, 21));
    ObjectRecord water = zone(kWaterId, 15, 22, 26, 27,
                              ScriptRecord{Group("onEnterHero", {flow::Run("onHurt"), flow::Run("onRespawn")})});
    water.groups.Add(Group("onCreate",
                           {particle::ShowParticleLayer("t", kMarshBubbles, "Objects", 0, -30, "none")},
                           kMergeAppend));
    layer.Add(water);
    layer.Add(checkpoint(kFirstCheckpointId, 3, kLowerFloorY, false));
    layer.Add(checkpoint(kFirstCheckpointId + 1, 25, kLowerFloorY, true));
    layer.Add(checkpoint(kFirstCheckpointId + 2, 46, kUpperFloorY, true));
    layer.Add(hint(kFirstHintId, 27, 32, kLowerFloorRow - 3, kLowerFloorRow - 1, "JUMP ONTO THE LADDER, ",
                   "HOLD UP TO CLIMB"));
    layer.Add(hint(kFirstHintId + 1, 44, 52, kUpperFloorRow - 2, kUpperFloorRow - 1, "F GRABS THE CRATE: ",
                   "PUSH IT INTO THE GAP"));
    ObjectRecord ladder = at(kLadderType, kLadderId, kLadderX, (kUpperFloorY + kLowerFloorY) / 2);
    layer.Add(ladder);
    layer.Add(at(kVineType, kCreeperId, (kCreeperLeft + kCreeperRight) / 2, kCreeperY));
    layer.Add(at(kKeyType, kKeyId, kKey.x, kKey.y));
    layer.Add(at(kDoorType, kDoorId, kDoor.x, kDoor.y));
    layer.Add(at(kLockType, kLockId, kDoor.x - 16 - 48, kDoor.y));
    layer.Add(at(kPortalType, kExitId, kExit.x, kExit.y));
    const Point gems[kGemCount] = {
        {CellCentre(9), kLowerFloorY - 40},                   // the marsh floor
        {(kPitLeft + kPitRight) / 2, kPlatformTop - 26},      // over the pit, in the raft's way
        {kLadderX, kUpperFloorY + 120},                       // on the ladder
        {CellCentre(40), kLowerFloorY - 20},                  // in the guard's pen
        {CellCentre(54), kUpperFloorY - 20},                  // behind the crate
        {CellCentre(86), kUpperFloorY - 20},                  // before the portal
    };
    for (int32_t i = 0; i < kGemCount; ++i) layer.Add(at(kGemType, kFirstGemId + i, gems[i].x, gems[i].y));
    layer.Add(at(kGuardType, kGuardId, kGuardStart.x, kGuardStart.y));
    layer.Add(at(kGuardType, kSecondGuardId, kSecondGuardStart.x, kSecondGuardStart.y));
    layer.Add(at(kWispType, kWispId, CellCentre(8), RowTop(18)));
    // The player last: drawn over everything it meets.
    layer.Add(at(kHeroType, kPlayerId, kPlayerStart.x, kPlayerStart.y));
    return layer;
}

// The level's own groups: setting up, and the two ways a run ends.
ScriptRecord levelScript() {
    const std::string player = idOf(kPlayerId);
    auto ending = [&](const std::string& message) {
        return join({var::SetVar({"#done"}, op::kSet, "1"), property::Set(player, 3, {"false"})},
                    join(say(message), {flow::Execute("l", "l", true, "1800", "onEndRun")}));
    };
    std::vector<Bytes> endRun = {
        var::IfVar({kGemsVar}, op::kGreater, kBestVar, {var::SetVar({kBestVar}, op::kSet, kGemsVar)})};
    endRun = join(endRun, saveAll());
    endRun = join(endRun, {process::SetProcess(kLevelProcess, process::kStop),
                           process::Process(process::kGui, "Menu.mw", kScreenProcess), process::Run(kScreenProcess)});
    return ScriptRecord{
        Group("onInit", {var::AddVar(kHealthVar, std::to_string(kFullHealth)), var::AddVar(kGemsVar, "0"),
                         var::AddVar("#spawn", idOf(kFirstCheckpointId)), var::AddVar("#done", "0")}),
        Group("onCreate",
              {// The level's pictures and sounds load one a frame; a sound
               // played before its wave is in plays nothing.
               sys::LoadingData("", "onLoaded"), sys::SetCursor(sys::kVisible, {"false"}),
               // Follow the player with the look-ahead, inside the walls.
               camera::Target(player), camera::Mode("a"), camera::CellBounds("1", "0", std::to_string(kCols - 2),
                                                                              std::to_string(kRows - 1)),
               camera::Snap(),
               // Object sounds are whole within 150 of the camera, silent
               // beyond 700.
               sys::SetAudio(sys::kRangeMin, {"150"}), sys::SetAudio(sys::kRangeMax, {"700"}),
               gui::GuiSet(onInterface(kArrow), 12, {"b", player}),
               gui::GuiSet(onInterface(kArrow), 12, {"d", idOf(kExitId)}),
               gui::GuiSet(onInterface(kHealthBar), 10, {"v", kHealthVar}),
               gui::GuiSet(onInterface(kGemCounter), 11, {"a", "0"})}),
        Group("onLoaded", {flow::Execute(idOf(kWispId), idOf(kWispId), false, "0", "onHum"),
                           // Hidden once faded: a clear full-screen image still costs
                           // a blend every frame.
                           gui::GuiFade(onInterface(kCover), true, 400, 0.0f),
                           gui::GuiSet(onInterface(kCover), 0, {"false"})}),
        Group("onWin", {var::IfVar({"#done"}, op::kEqual, "0", ending("YOU MADE IT!"))}),
        Group("onLose", {var::IfVar({"#done"}, op::kEqual, "0", ending("OUT OF HEALTH"))}),
        group("onEndRun", endRun),
    };
}

// ---------------------------------------------------------------- interface

Bytes interfaceScreen() {
    GuiImagePart cover;  // the white square, drawn black
    Sprite black = sprite(0, kSheetImage, kWhiteFrame, kViewWidth, kViewHeight);
    black.r = black.g = black.b = 0.0f;
    cover.views = {black};
    GuiImagePart band;
    band.views = {sprite(0, kSheetImage, kFieldFrame, kViewWidth, 56)};
    GuiImagePart hearts;  // one view per segment, side by side
    for (int32_t i = 0; i < kFullHealth; ++i) {
        Sprite s = sprite(i, kSheetImage, kIconFrame + 1, kIcon, kIcon);
        s.x = -56 + 28 * i;
        hearts.views.push_back(s);
    }
    GuiProgressPart health;
    health.segments = kFullHealth;
    health.maximum = kFullHealth;
    health.alphaB = 0.2f;
    health.riseSpeed = 4;
    health.fallSpeed = 4;
    GuiImagePart gemIcon;
    gemIcon.views = {sprite(0, kSheetImage, kIconFrame + 2, kIcon, kIcon)};
    GuiTextPart count;
    count.font = kSmallFont;
    count.alignment = 0;
    count.tokens = {"%v", " / " + std::to_string(kGemCount)};
    count.variables = 1;
    ScriptRecord counterScript{Group(
        "onSparkle", {gui::GuiShowParticle("0", kCounterBurst, "400", "-356", "none"),
                      gui::GuiScale("t", true, 120, 1.4f, 1.4f), gui::GuiScale("t", false, 160, 1.0f, 1.0f)})};
    GuiImagePart arrowLook;
    arrowLook.views = {sprite(0, kLevelSheetImage, frame::kArrow, 32, 32)};
    GuiDirectionPart arrow;
    arrow.mode = 1;  // on the exit when it is in view, else on the screen's edge towards it
    arrow.size = 56;
    GuiImagePart keyIcon;
    keyIcon.views = {sprite(0, kLevelSheetImage, frame::kKey, 32, 32)};
    ScriptRecord flash{Group("onFlash", {gui::GuiSet("t", 5, {"1"}), gui::GuiFade("t", true, 1600, 1.0f),
                                         gui::GuiFade("t", false, 900, 0.0f)})};
    std::vector<Bytes> children = {
        GuiImage(box(kHudBand, {0, -356}, kViewWidth, 56), band),
        GuiProgress(box(kHealthBar, {-400, -356}, 140, 24), hearts, health),
        GuiImage(box(kGemIcon, {400, -356}, kIcon, kIcon), gemIcon),
        GuiCounter(box(kGemCounter, {460, -364}, 80, 16, counterScript), count, 60, false),
        GuiImage(box(kKeyIcon, {-250, -356}, 32, 32, {}, false), keyIcon),
        GuiDirection(box(kArrow, {0, 0}, 960, 660), arrowLook, arrow),
        text(kMessage, {0, -280}, kBigFont, {"%v"}, 1, true, flash),
        text(kHint, {0, 300}, kSmallFont, {"%v", "%v"}, 2),
        text(kHelp, {0, 352}, kSmallFont, {"ARROWS OR WASD MOVE   SPACE JUMP   E USE   F GRAB   ESC QUIT"}),
        // Last, so it covers everything while the level's pictures load.
        GuiImage(box(kCover, {0, 0}, kViewWidth, kViewHeight), cover),
    };
    return GuiFile(16, GuiPanel(box(0, {0, 0}, kViewWidth, kViewHeight), children));
}

}  // namespace

void AddLevelBindings(InputBlock& bindings) {
    using writer::input::kKeyboard;
    const int32_t kA = 30, kD = 32, kW = 17, kS = 31;
    bindings.Add("Left", {{kKeyboard, level::kLeft.code}, {kKeyboard, kA}})
        .Add("Right", {{kKeyboard, level::kRight.code}, {kKeyboard, kD}})
        .Add("Up", {{kKeyboard, level::kUp.code}, {kKeyboard, kW}})
        .Add("Down", {{kKeyboard, level::kDown.code}, {kKeyboard, kS}})
        .Add("Jump", {{kKeyboard, level::kJump.code}})
        .Add("Use", {{kKeyboard, level::kUse.code}})
        .Add("Grab", {{kKeyboard, level::kGrab.code}});
}

std::vector<Bytes> StartLevel() {
    // The menu stops at its next update; the level runs from this frame.
    return {process::SetProcess(kScreenProcess, process::kStop),
            process::Process(process::kLevel, kFile, kLevelProcess), process::Run(kLevelProcess)};
}

bool AddSampleLevel(DataFile& data, Pack& graphics, const std::string& root) {
    bool ok = true;
    for (const char* name : kGroupNames) data.AddGroup(name);

    // Pictures: the sheet as a loose BMP, the parallax layers packed.
    std::vector<Frame> frames;
    art::Canvas sheet = levelart::MakeSheet(frames);
    const std::string sheetPath = "Content/Level/Sheet.bmp";
    ok &= WriteFile(root + "/" + sheetPath, Bmp(sheet.width(), sheet.height(), sheet.pixels(), true).data);
    ok &= WriteFile(root + "/" + FramePath(sheetPath), FrameFile(levelart::kFrameCount, frames).data);
    data.AddImage(ImageRecord(sheetPath));
    const art::Canvas layers[] = {levelart::MakeSky(true), levelart::MakeSky(false), levelart::MakeReeds()};
    const int32_t indices[] = {kSkyImage, kSkyEastImage, kReedsImage};
    const char* const names[] = {"Sky", "SkyEast", "Reeds"};
    for (int32_t i = 0; i < 3; ++i) {
        const art::Canvas& c = layers[i];
        graphics.Add(indices[i], PackedImage(Jpeg(c.width(), c.height(), c.Rgb(), 3, 88),
                                             FrameTable(1, {{0, 0, kViewWidth, 0, kViewHeight}}),
                                             Jpeg(c.width(), c.height(), c.AlphaRgb(), 3, 88)));
        data.AddImage(ImageRecord(names[i], kGraphicsPack));
    }

    // Sounds, in SoundIndex order after the menus' two.
    const int32_t rate = 22050;
    const std::pair<const char*, std::vector<int16_t>> waves[] = {
        {"Chime", levelart::ChimeSamples(rate)}, {"Hurt", levelart::HurtSamples(rate)},
        {"Door", levelart::DoorSamples(rate)},   {"Hum", levelart::HumSamples(rate)},
        {"Jump", levelart::JumpSamples(rate)},
    };
    int32_t wave = kChimeSound;
    for (const auto& [name, samples] : waves) {
        const std::string path = std::string("Content/Sound/") + name + ".ogg";
        ok &= WriteFile(root + "/" + path, EncodeOggVorbis(1, rate, samples));
        data.AddWave(WaveRecord(path));
        data.AddSound(SoundRecord({wave++}));
    }

    // Tile, collision, object and particle types, in their enums' order.
    data.AddTile(ww::TileTypeRecord({still("Grass", frame::kGrassTile)}));
    data.AddTile(ww::TileTypeRecord({still("Earth", frame::kEarthTile)}));
    data.AddTile(ww::TileTypeRecord({still("Stone", frame::kStoneTile)}));
    data.AddTile(ww::TileTypeRecord({still("Plank", frame::kPlankTile)}));
    data.AddTile(ww::TileTypeRecord({loop("Water", frame::kWaterTile, 2, 500)}));
    data.AddTile(ww::TileTypeRecord({ww::StaticView("Sky", kSkyImage, 0)}));
    data.AddTile(ww::TileTypeRecord({ww::StaticView("SkyEast", kSkyEastImage, 0)}));
    data.AddTile(ww::TileTypeRecord({ww::StaticView("Reeds", kReedsImage, 0)}));
    data.AddCollision(ww::CollisionTypeRecord(kLevelSheetImage, frame::kEarthTile, 0, 0));
    data.AddCollision(ww::CollisionTypeRecord(kLevelSheetImage, frame::kPlankTile, 0, 2));
    for (const ObjectDataRecord& t : {heroType(), guardType(), raftType(), ladderType(), vineType(), crateType(),
                                      keyType(), doorType(), lockType(), portalType(), areaType(), wispType(),
                                      gemType()})
        data.AddObject(t.Build());
    addParticles(data);

    const Map map = makeMap();
    LevelFile file;
    file.width = kCols * kCell;
    file.height = kRows * kCell;
    file.objectTableSize = 32;
    file.Add(skyLayer())
        .Add(parallaxLayer("Reeds", kReedsTile, 1.6f))
        .Add(tileLayer(map))
        .Add(collisionLayer(map))
        .Add(objects().Build());
    file.script = levelScript();
    data.AddLevel(kFile, file.Build());
    data.AddGui("Interface.mw", interfaceScreen());
    return ok;
}

}  // namespace writer::sample
