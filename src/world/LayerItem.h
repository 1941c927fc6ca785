#pragma once
#include <cstdint>

#include "core/List.h"
#include "core/PtrArray.h"
#include "world/Layer.h"

class FileStream;
class Item;

// The items of a level: objects of the level file, objects created at run
// time and particle effects. Owns them, updates them in list order, deletes
// the dead ones and draws the ones whose update reported them visible.
class LayerItem : public Layer {
public:
    explicit LayerItem(FileStream& stream);
    ~LayerItem() override;

    void Update() override;
    void Draw() override;

    // Takes ownership of an item (the create, fire and particle actions).
    void Append(Item* item) { items.PushBack(item); }
    void InsertAfter(const Item* existing, Item* item) { items.InsertAfter(existing, item); }
    void InsertBefore(const Item* existing, Item* item) { items.InsertBefore(existing, item); }

    // How many items added during one update that update still reaches.
    static constexpr int32_t kAddedPerUpdate = 4096;

    List<Item> items;  // owned
    PtrArray<Item> drawList{32};  // not owned

private:
    LayerItem() = default;
};
