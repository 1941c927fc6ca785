/*
 * Keeps pointers in one block that Add extends when count reaches capacity, while readers go
 * through At, which sees only the first count slots.
 */
#pragma once
#include <cstdint>
#include <cstring>

// The engine's growable array of pointers: grows by 8 slots, slots not filled
// are null. It owns its items only through DeleteAll.
template <class T>
class PtrArray {
public:
    explicit PtrArray(int32_t initialCapacity = 1) : capacity(initialCapacity > 0 ? initialCapacity : 0) {
        items = capacity ? new T*[capacity]() : nullptr;
    }
    ~PtrArray() { delete[] items; }
    PtrArray(const PtrArray&) = delete;
    PtrArray& operator=(const PtrArray&) = delete;

    // With the default capacity of 1, the second Add grows the block to 9.
    void Add(T* item) {
        if (count == capacity) Grow(growStep, true);
        items[count++] = item;
    }
    // With atEnd false the old slots move up by n, leaving the null ones in front; count stays as
    // it was.
    void Grow(int32_t n, bool atEnd) {
        T** block = new T*[capacity + n]();
        if (capacity) std::memcpy(block + (atEnd ? 0 : n), items, sizeof(T*) * capacity);
        delete[] items;
        items = block;
        capacity += n;
    }
    void Clear() { count = 0; }
    void Zero() {
        for (int32_t i = 0; i < capacity; ++i) items[i] = nullptr;
    }
    // Runs to capacity, so items left behind by Clear are deleted too.
    void DeleteAll() {
        for (int32_t i = 0; i < capacity; ++i) delete items[i];
    }
    T* At(int32_t i) const { return i >= 0 && i < count ? items[i] : nullptr; }

    int32_t count = 0;
    int32_t capacity = 0;
    int32_t growStep = 8;
    T** items = nullptr;
};
