#include "platform/Wave.h"

void Wave::Load() {
    if (loaded) return;
    loaded = true;
}
