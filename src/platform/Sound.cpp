#include "platform/Sound.h"

void Sound::Load() {
    if (loaded) return;
    loaded = true;
}
