#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/DataBase.h"

class GuiImageView;

// The graphics of a mouse cursor: one animated look per state of the cursor
// and the look shown when these graphics are chosen.
class CursorData : public DataBase {
public:
    explicit CursorData(uint32_t offset);
    ~CursorData() override;

    // Reads the record's block on first call; its looks request their images.
    void Load();
    // The look at an index, or null outside the table.
    GuiImageView* View(int32_t index) const;

    int32_t viewCount = 0;
    std::vector<std::unique_ptr<GuiImageView>> views;
    int32_t defaultView = 0;
};

// The game's own mouse cursor, drawn over everything else of a frame at the
// position that Input keeps. Hidden until a script shows it.
class Cursor : public DataBase {
public:
    Cursor() = default;
    // The graphics belong to the registry.
    ~Cursor() override = default;

    // Once a frame, after every process drew: animates the look shown and
    // draws it. Hidden, without graphics or with a view index that names no
    // look, nothing is drawn and nothing animates.
    void Draw();

    CursorData* data = nullptr;  // not owned: the registry holds it
    int32_t view = 0;
    uint8_t visible = 0;
};
