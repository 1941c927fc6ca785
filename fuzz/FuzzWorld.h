#pragma once
#include <cstdint>

#include "writer/DataFile.h"

// The world's type records as the level target's data file holds them, and
// the data-file seeds too: three groups, tiles, objects, collision and
// particle types, all drawing from image 0. Level seeds name them by these
// indices.
namespace fuzz::world {

enum LevelGroup : int32_t { kPlayers = 0, kEnemies = 1, kItems = 2 };
enum TileType : int32_t { kGround = 0, kWater = 1, kBlankTile = 2 };
enum ObjectType : int32_t { kHero = 0, kBat = 1, kCoin = 2 };
enum CollisionType : int32_t { kSolid = 0, kOneWaySlope = 1, kNoImage = 2 };
enum ParticleType : int32_t { kSparks = 0, kSmoke = 1, kNoEmitters = 2 };

// Appends the groups and the four type tables.
void AddTypes(writer::DataFile& file);

// The keys the level's bindings are on.
namespace keys {
constexpr int32_t kLeft = 203, kRight = 205, kUp = 200, kDown = 208, kJump = 57, kUse = 18, kGrab = 29, kDrop = 31,
                  kHold = 42, kFire = 33;
}

// The level target's data file in the unpacked form: image 0
// "Content/Sheet.bmp", sound 0 of the wave "Content/Tone.ogg", the types, a
// binding of each control name ("Left", "Jump", "Grab", ...) and a shared
// level script.
writer::Bytes LevelDataFile();

// The screen every level builds as its interface.
constexpr const char* kInterfaceFile = "Interface.mw";

// The level's interface screen: its arrows point from the object of id 0 to
// that of id 1 and mark that of id 2, and its panel shows an effect that
// stops emitting and then ends.
writer::Bytes Interface();

}  // namespace fuzz::world
