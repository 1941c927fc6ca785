#include "world/Tile.h"

void TileData::Load() {
    if (loaded) return;
    loaded = true;
}
