#pragma once
#include <cstdint>

#include "core/DataBase.h"

// A particle effect type.
class ParticleData : public DataBase {
public:
    explicit ParticleData(uint32_t offset) : DataBase(offset) {}
    ~ParticleData() override = default;

    // Reads the record's block on first call.
    void Load();
};
