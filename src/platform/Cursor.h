#pragma once
#include <cstdint>

#include "core/DataBase.h"

// The graphics of a mouse cursor.
class CursorData : public DataBase {
public:
    explicit CursorData(uint32_t offset) : DataBase(offset) {}
    ~CursorData() override = default;

    // Reads the record's block on first call.
    void Load();
};
