#pragma once
#include <cstdint>
#include <string>

// The sample game: every picture, sound, screen and script of it, written
// with the content writer under a game folder (root/Content/...). The tool
// make_sample_game calls it, and so does the end-to-end test.
namespace writer::sample {

constexpr const char* kTitle = "Murkwell Sample";
constexpr const char* kUserFolder = "MurkwellSample";
constexpr const char* kSaveFile = "Sample.sav";

// Where things are on screen (screen space: origin at the centre of the
// 1024 x 768 view, y down), so a test can point the mouse at them.
struct Point {
    int32_t x, y;
};
// Main menu: Start opens the level, Name the name screen.
constexpr Point kContinueButton{0, -60};
constexpr Point kStartButton{0, 0};
constexpr Point kNameButton{0, 60};
constexpr Point kOptionsButton{0, 120};
constexpr Point kQuitButton{0, 180};
// Name screen.
constexpr Point kBackButton{0, 270};
// Options screen.
constexpr Point kMusicDown{-230, -120};
constexpr Point kMusicUp{230, -120};
constexpr Point kSoundDown{-230, -50};
constexpr Point kSoundUp{230, -50};
constexpr Point kFullScreenButton{0, 40};
constexpr Point kOptionsBack{0, 200};

// How long the bar on the name screen takes to fill, in whole seconds.
constexpr int32_t kBarSeconds = 5;

// The level, "Marsh.lvl", run as the process named kLevelProcess.
namespace level {

constexpr const char* kFile = "Marsh.lvl";
constexpr const char* kLevelProcess = "Level";

// The keys that play it: the engine's key code each binding holds, and the
// SDL scancode of that key (a test pushes those). Left, right, up and down
// also answer to A, D, W and S.
struct Key {
    int32_t code;
    int32_t sdlScancode;
};
constexpr Key kLeft{203, 80};   // left arrow
constexpr Key kRight{205, 79};  // right arrow
constexpr Key kUp{200, 82};     // up arrow: climb
constexpr Key kDown{208, 81};   // down arrow: climb down, let go of the vine
constexpr Key kJump{57, 44};    // space
constexpr Key kUse{18, 8};      // E: pick up the key, open the door
constexpr Key kGrab{33, 9};     // F: grab the crate, and let it go

// The grid: cells of 32, the world's origin at the level's centre, y down.
constexpr int32_t kCell = 32;
constexpr int32_t kCols = 100, kRows = 30;
constexpr int32_t CellLeft(int32_t col) { return col * kCell - kCols * kCell / 2; }
constexpr int32_t CellCentre(int32_t col) { return CellLeft(col) + kCell / 2; }
constexpr int32_t RowTop(int32_t row) { return row * kCell - kRows * kCell / 2; }

// The two floors: the marsh below, the ridge above.
constexpr int32_t kLowerFloorRow = 24, kUpperFloorRow = 15;
constexpr int32_t kLowerFloorY = RowTop(kLowerFloorRow);  // 288
constexpr int32_t kUpperFloorY = RowTop(kUpperFloorRow);  // 0

// The player's collision box around its position, its walking and jumping
// speeds and its deceleration (units a second, and a second per second).
constexpr int32_t kPlayerBoxSide = 10, kPlayerBoxUp = 22, kPlayerBoxDown = 24;
constexpr int32_t kPlayerSpeed = 260, kPlayerJumpSpeed = 820, kPlayerDeceleration = 2000;

// Where things are (world units; x, y are positions, the centre of what is
// drawn unless said otherwise).
constexpr Point kPlayerStart{CellCentre(4), kLowerFloorY - kPlayerBoxDown};
// The pit the platform crosses: its two edges; the water lies below.
constexpr int32_t kPitLeft = CellLeft(15), kPitRight = CellLeft(23);
// The platform's top is level with the floor; its centre runs between
// these x, resting at each end.
constexpr int32_t kPlatformTop = kLowerFloorY;
constexpr int32_t kPlatformLeftX = kPitLeft + 48, kPlatformRightX = kPitRight - 48;
constexpr int32_t kPlatformTravelMs = 2000, kPlatformRestMs = 800;
// The ladder's x; it runs from the ridge's top down to the marsh floor.
constexpr int32_t kLadderX = CellCentre(30);
// The vine hangs over the gap in the ridge between these x.
constexpr int32_t kCreeperLeft = CellLeft(36), kCreeperRight = CellLeft(45), kCreeperY = kUpperFloorY - 40;
constexpr int32_t kRidgeGapLeft = CellLeft(38), kRidgeGapRight = CellLeft(44);
// The crate (64 x 64) and the gap (as wide and as deep) it is pushed into,
// under a low roof that stops a jump over it.
constexpr Point kBoxStart{CellLeft(50), kUpperFloorY - 32};
constexpr int32_t kBoxGapLeft = CellLeft(60), kBoxGapRight = CellLeft(62);
constexpr Point kKey{CellCentre(68), kUpperFloorY - 16};
// The door (32 x 96) and the lock before it where the key is used.
constexpr Point kDoor{CellCentre(76), kUpperFloorY - 48};
constexpr Point kExit{CellLeft(92), kUpperFloorY - 48};
// Two guards walk their pens under the ridge, behind a fence that keeps
// them from the ladder and a wall between them; only a player who jumps the
// fence or falls from the vine meets them.
constexpr Point kGuardStart{CellCentre(41), kLowerFloorY - 20};
constexpr Point kSecondGuardStart{CellCentre(52), kLowerFloorY - 20};
constexpr int32_t kFenceLeft = CellLeft(34), kPensWall = CellLeft(46), kPenRight = CellLeft(57);

// Object ids (Level::GetObject).
enum ObjectId : int32_t {
    kPlayerId = 1,
    kPlatformId = 2,
    kLadderId = 3,
    kCreeperId = 4,
    kBoxId = 5,
    kKeyId = 6,
    kDoorId = 7,
    kLockId = 8,
    kExitId = 9,
    kGuardId = 10,
    kWispId = 11,
    kWispAreaId = 12,
    kWaterId = 13,
    kFirstCheckpointId = 14,  // 14 to 16, along the way
    kFirstHintId = 17,        // 17 and 18
    kSecondGuardId = 19,
    kFirstGemId = 20,         // 20 to 25
};
constexpr int32_t kGemCount = 6;
// Gems the route from the start to the exit passes through (the other lies
// in the guard's pen).
constexpr int32_t kGemsOnTheRoute = 5;

// Elements of the level's interface screen ("Interface.mw").
enum InterfaceElement : int32_t {
    kHealthBar = 1,   // hearts
    kGemIcon = 2,
    kGemCounter = 3,  // its panel, the root (0), shows a burst at each gem
    kArrow = 4,       // points from the player to the exit
    kMessage = 5,     // "CHECKPOINT", "THE DOOR OPENS", ...
    kHint = 6,        // what a hint zone says while the player is in it
    kKeyIcon = 7,     // shown while the key is carried
    kHelp = 8,
    kHudBand = 9,
    kCover = 10,      // dark over the level until its pictures and sounds are in
};

// The level's variables and the game's.
constexpr const char* kHealthVar = "#health";
constexpr const char* kGemsVar = "#gems";
constexpr int32_t kFullHealth = 5;
// The most gems of a finished run (reached the exit or lost all health),
// kept in the save file.
constexpr const char* kBestVar = "$best";

}  // namespace level

// The variables the save file keeps, in the order they are written.
constexpr const char* kSavedVars[] = {"$name", "$music", "$sound", "$full", "$best"};

// Writes root/Content/... afresh, removing what an earlier version left
// there; nothing else under root is touched (the player's screenshots stay).
// False when a file could not be written.
bool WriteSampleGame(const std::string& root);

}  // namespace writer::sample
