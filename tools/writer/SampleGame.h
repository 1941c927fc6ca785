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
// Main menu.
constexpr Point kContinueButton{0, -60};
constexpr Point kStartButton{0, 0};
constexpr Point kOptionsButton{0, 60};
constexpr Point kQuitButton{0, 120};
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

// Writes root/Content/... afresh, removing what an earlier version left
// there; nothing else under root is touched (the player's screenshots stay).
// False when a file could not be written.
bool WriteSampleGame(const std::string& root);

}  // namespace writer::sample
