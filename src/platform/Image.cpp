#include "platform/Image.h"

void Image::Load() {
    if (loaded) return;
    loaded = true;
}

void Image::Release() {}

void Image::Reload() { Load(); }
