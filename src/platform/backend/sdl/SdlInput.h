#pragma once
#include <SDL.h>

#include <cstdint>

#include "platform/backend/InputDevices.h"

namespace sdl {

// The engine's key code of an SDL scancode; 0 for a key it does not know.
int32_t KeyCodeFromScancode(SDL_Scancode scancode);

// An SDL axis value (-32768..32767) on the controller's -2..2 scale, with a
// dead zone of 1 percent of the range around the centre.
int32_t ScaleAxis(int32_t raw);

// The character a key-down types by itself: Backspace 8, Tab 9, Enter and
// keypad Enter 13, Escape 27; 0 for keys whose character comes from the text
// event that follows.
uint16_t ControlCharacter(SDL_Keycode key);

// The SDL input backend: keyboard and mouse built from the events the
// window's pump dispatches, the first game controller from SDL's API.
InputBackend& SdlInputBackend();

}  // namespace sdl
