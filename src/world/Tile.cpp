// Stub: replaced by the layers work.
#include "world/Tile.h"

#include "world/View.h"

TileData::TileData(uint32_t offset) : DataBase(offset) {}
TileData::~TileData() = default;
void TileData::Load() { loaded = true; }
Tile::Tile(TileData* tileType) : type(tileType) {}
Tile::~Tile() = default;
void Tile::Update() {}
void Tile::Draw(float, float, float, float) {}
