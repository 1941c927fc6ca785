#pragma once
#include <cstdint>

#include "core/DataBase.h"

// An object type.
class ObjectData : public DataBase {
public:
    explicit ObjectData(uint32_t offset) : DataBase(offset) {}
    ~ObjectData() override = default;

    // Reads the record's block on first call.
    void Load();
};
