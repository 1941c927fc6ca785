/*
 * Gives each tile its own view, made from the first record of its type's list, and passes updates
 * and draws on to it.
 */
#include "world/Tile.h"

#include "core/Data.h"
#include "core/FileStream.h"
#include "core/Globals.h"
#include "world/View.h"

TileData::TileData(uint32_t offset) : DataBase(offset) {}

TileData::~TileData() = default;

void TileData::Load() {
    if (loaded || !g_data) return;
    std::unique_ptr<FileStream> stream = g_data->OpenStreamAt(blockOffset);
    views = std::make_unique<ViewItemData>(*stream);
    loaded = true;
}

Tile::Tile(TileData* tileType) : type(tileType) {
    // The view is chosen only here, so a type must be loaded before its tiles are made.
    if (type && type->views) view = type->views->CreateFirstView();
}

Tile::~Tile() = default;

void Tile::Update() {
    if (view) view->Update();
}

void Tile::Draw(float x, float y, float w, float h) {
    if (view) view->DrawScaled(x, y, w, h);
}
