#include "world/LayerItem.h"

#include "core/FileStream.h"
#include "core/Globals.h"
#include "world/Level.h"
#include "world/Object.h"

namespace {

// type, id, x, y and the two flags: the least an object record holds.
constexpr int32_t kObjectRecordMinBytes = 22;

}  // namespace

// Delegating: once the plain constructor is done the destructor runs, so a
// record that fails part way still deletes the objects already loaded.
LayerItem::LayerItem(FileStream& stream) : LayerItem() {
    kind = kLayerItem;
    name = stream.ReadString();
    const int32_t width = stream.ReadInt();
    const int32_t height = stream.ReadInt();
    SetSize(static_cast<float>(width), static_cast<float>(height));
    const int32_t n = stream.ReadCount(kObjectRecordMinBytes);
    for (int32_t i = 0; i < n; ++i) {
        Script::Owned<Object> object(new Object());
        const bool built = object->Load(stream, this);
        stream.Require(true);
        if (!built) continue;
        Object* kept = object.release();
        items.PushBack(kept);
        if (g_level) g_level->EnterInTable(kept);
    }
}

LayerItem::~LayerItem() {
    while (items.head) {
        Item* item = items.head->value;
        items.RemoveNode(items.head);
        Script::Delete(item);
    }
}

void LayerItem::Update() {
    drawList.Clear();
    // Only items dead when the update begins go now: one that dies during
    // the walk, by its own update or another's, is still updated and drawn
    // in this frame and goes in the next update.
    for (auto* n = items.head; n;) {
        Item* item = n->value;
        if (!item->dead) {
            n = n->next;
            continue;
        }
        // The item lets go of its table entry or created-list node itself.
        n = items.RemoveNode(n);
        Script::Delete(item);
    }
    // Items added during the walk are reached by it, up to a bound: content
    // whose new items each add another (a projectile firing its own type
    // when it is created) would otherwise never end the frame. The rest wait
    // for the next update.
    int64_t visits = static_cast<int64_t>(items.count) + kAddedPerUpdate;
    for (auto* n = items.head; n && visits-- > 0; n = n->next)
        if (n->value->Update()) drawList.Add(n->value);
}

void LayerItem::Draw() {
    for (int32_t i = 0; i < drawList.count; ++i) drawList.items[i]->Draw();
}
