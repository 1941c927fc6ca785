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

// The mouse cursor: the graphics in use, the look shown and whether it shows.
// Hidden until a script shows it.
// TODO: animate and draw the look at the input cursor once the animated
// sprite exists; until then Draw shows nothing.
class Cursor : public DataBase {
public:
    Cursor() = default;
    ~Cursor() override = default;

    void Draw();

    CursorData* data = nullptr;  // not owned: the registry holds it
    int32_t view = 0;
    uint8_t visible = 0;
};
