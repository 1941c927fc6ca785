#pragma once
#include <cstdint>

// The engine's key codes: the numbering the game's data files use for
// keyboard bindings, a key's position on the classic PC keyboard (extended
// keys have bit 7 set). Only the keys the engine itself names are listed
// here; the backend's table covers the whole keyboard.
namespace key {

constexpr int32_t kEscape = 1;
constexpr int32_t kBackspace = 14;
constexpr int32_t kTab = 15;
constexpr int32_t kEnter = 28;
constexpr int32_t kLeftShift = 42;
constexpr int32_t kSpace = 57;
constexpr int32_t kF9 = 67;
constexpr int32_t kKeypadEnter = 156;
constexpr int32_t kUp = 200;
constexpr int32_t kLeft = 203;
constexpr int32_t kRight = 205;
constexpr int32_t kDown = 208;

}  // namespace key
