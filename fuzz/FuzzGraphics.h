#pragma once
#include <cstdint>
#include <vector>

class Image;

// A window on the recording graphics device, made once per fuzzing process:
// image loaders create their textures on it, so the texel copy checks every
// buffer the loader hands over.
namespace fuzz {

void SetupGraphics();
// Forgets what the device recorded for the previous input.
void ResetGraphics();
// Draws every frame of the image (at most the first 64).
void DrawFrames(Image& image);

}  // namespace fuzz
