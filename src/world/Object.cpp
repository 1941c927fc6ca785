#include "world/Object.h"

void ObjectData::Load() {
    if (loaded) return;
    loaded = true;
}
