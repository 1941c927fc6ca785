#pragma once
#include <cstdint>

#include "core/DataBase.h"

// A collision cell type.
class CollisionData : public DataBase {
public:
    explicit CollisionData(uint32_t offset) : DataBase(offset) {}
    ~CollisionData() override = default;

    // Reads the record's block on first call.
    void Load();
};
