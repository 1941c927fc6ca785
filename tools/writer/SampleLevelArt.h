#pragma once
#include <cstdint>
#include <vector>

#include "writer/Image.h"
#include "writer/SampleArt.h"

// The level's pictures and sounds, drawn and synthesised in code like the
// menus': one sprite sheet of tiles, characters, props and particles, a
// layer of reeds for the parallax, and short effect sounds.
namespace writer::sample::levelart {

// Frames of the level's sheet. Characters are drawn facing left (the way
// the runtime shows an unmirrored view).
enum SheetFrame : int32_t {
    // Tiles, 32 x 32.
    kGrassTile = 0,
    kEarthTile,
    kStoneTile,
    kPlankTile,
    kWaterTile,  // two frames
    kHeroStand = kWaterTile + 2,  // 32 x 48
    kHeroWalk,                    // two frames
    kHeroJump = kHeroWalk + 2,
    kHeroFall,
    kHeroClimb,                   // two frames
    kHeroHang = kHeroClimb + 2,   // two frames
    kHeroPush = kHeroHang + 2,    // two frames
    kGuardWalk = kHeroPush + 2,   // 40 x 40, two frames
    kGuardChase = kGuardWalk + 2, // two frames
    kWisp = kGuardChase + 2,      // 24 x 24, two frames
    kGem = kWisp + 2,             // 24 x 24, two frames
    kKey = kGem + 2,              // 32 x 32
    kDoorShut,                    // 32 x 96
    kDoorOpen,
    kCrate,      // 64 x 64
    kPlatform,   // 96 x 16
    kPortal,     // 64 x 96
    kLadder,     // 32 x 288
    kVine,       // 288 x 24
    kSpark,      // 16 x 16, a soft dot
    kRing,       // 16 x 16, a bubble
    kArrow,      // 32 x 32, pointing up
    kFrameCount,
};

constexpr int32_t kSheetSize = 512;

// The sheet and its frame rectangles.
art::Canvas MakeSheet(std::vector<Frame>& frames);
// The far layer of the parallax: a night sky over hills in two halves of
// 1024 x 768 whose edges meet; only the first has the moon.
art::Canvas MakeSky(bool withMoon);
// Reeds and dead trees along the bottom of a 1024 x 768 picture, the rest
// clear: the near layer of the parallax, in front of the menus' backdrop.
art::Canvas MakeReeds();

// 16-bit mono samples.
std::vector<int16_t> ChimeSamples(int32_t rate);  // a gem or the key taken
std::vector<int16_t> HurtSamples(int32_t rate);   // the player hit
std::vector<int16_t> DoorSamples(int32_t rate);   // the door opening
std::vector<int16_t> JumpSamples(int32_t rate);
// The wisp's hum, a loop whose end meets its start.
std::vector<int16_t> HumSamples(int32_t rate);

}  // namespace writer::sample::levelart
