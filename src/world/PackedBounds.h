#pragma once

// Copies of the objects' collision bounds kept side by side in one store:
// a scan over a group of many objects reads them packed together instead
// of one line from each object's large record.
struct PackedBounds {
    float l = 0.0f, r = 0.0f, u = 0.0f, d = 0.0f;
};

// A slot of the store, held for the life of its holder. Slots never move,
// so a pointer to one stays good while its holder lives.
class PackedBoundsSlot {
public:
    PackedBoundsSlot();
    ~PackedBoundsSlot();
    PackedBoundsSlot(const PackedBoundsSlot&) = delete;
    PackedBoundsSlot& operator=(const PackedBoundsSlot&) = delete;

    PackedBounds& operator*() const { return *slot_; }
    PackedBounds* operator->() const { return slot_; }
    const PackedBounds* get() const { return slot_; }

private:
    PackedBounds* slot_;
};
