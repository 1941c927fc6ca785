#include "world/PackedBounds.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace {

// 16 KiB a block: the objects of a level land in a few neighbouring blocks.
constexpr size_t kSlotsPerBlock = 1024;

struct Store {
    std::vector<std::unique_ptr<PackedBounds[]>> blocks;
    size_t usedInLast = kSlotsPerBlock;
    std::vector<PackedBounds*> freed;
};

// Never destroyed: an object held by a static may end after every other
// static, and still gives its slot back.
Store& store() {
    static Store* s = new Store;
    return *s;
}

}  // namespace

PackedBoundsSlot::PackedBoundsSlot() {
    Store& s = store();
    if (!s.freed.empty()) {
        slot_ = s.freed.back();
        s.freed.pop_back();
        *slot_ = PackedBounds{};
        return;
    }
    if (s.usedInLast == kSlotsPerBlock) {
        s.blocks.push_back(std::make_unique<PackedBounds[]>(kSlotsPerBlock));
        s.usedInLast = 0;
    }
    slot_ = &s.blocks.back()[s.usedInLast++];
}

PackedBoundsSlot::~PackedBoundsSlot() { store().freed.push_back(slot_); }
