#pragma once
#include <cstdint>

#include "core/DataBase.h"

// A tile type.
class TileData : public DataBase {
public:
    explicit TileData(uint32_t offset) : DataBase(offset) {}
    ~TileData() override = default;

    // Reads the record's block on first call.
    void Load();
};
