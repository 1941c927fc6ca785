#pragma once
#include <cstdint>

#include "core/DataBase.h"

// The graphics of a mouse cursor: one animated look per state of the cursor
// and the look shown when these graphics are chosen.
class CursorData : public DataBase {
public:
    explicit CursorData(uint32_t offset) : DataBase(offset) {}
    ~CursorData() override = default;

    // Reads the record's block on first call.
    void Load();

    int32_t viewCount = 0;
    int32_t defaultView = 0;
};

// The game's own mouse cursor, drawn over everything else of a frame at the
// position that Input keeps. Hidden until a script shows it.
// TODO: animate and draw the look once the animated sprite exists; until then
// Draw shows nothing.
class Cursor : public DataBase {
public:
    Cursor() = default;
    ~Cursor() override = default;

    void Draw();

    CursorData* data = nullptr;  // not owned: the registry holds it
    int32_t view = 0;
    uint8_t visible = 0;
};
