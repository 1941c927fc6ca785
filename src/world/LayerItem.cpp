#include "world/LayerItem.h"

#include "world/Item.h"

LayerItem::LayerItem(FileStream&) {}
LayerItem::~LayerItem() = default;
void LayerItem::Update() {}
void LayerItem::Draw() {}
