// Stub: replaced by the layers work.
#include "world/Layer.h"

#include "world/Tile.h"

std::unique_ptr<Layer> Layer::Create(FileStream&) { return nullptr; }
void Layer::SetSize(float width, float height) {
    w = width;
    h = height;
    halfW = width * 0.5f;
    halfH = height * 0.5f;
}
LayerTile::LayerTile(FileStream& stream) {}
LayerTile::~LayerTile() = default;
void LayerTile::Update() {}
void LayerTile::Draw() {}
Tile* LayerTile::At(int32_t, int32_t) const { return nullptr; }
void LayerTile::ReadGrid(FileStream&) {}
LayerBackground::LayerBackground(FileStream& stream) {}
void LayerBackground::Update() {}
void LayerBackground::Draw() {}
