#pragma once
#include <cstdint>

#include "core/DataBase.h"

// A set of wave variants played as one sound.
class Sound : public DataBase {
public:
    explicit Sound(uint32_t offset) : DataBase(offset) {}
    ~Sound() override = default;

    // Reads the record's block on first call.
    void Load();
};
